#pragma once
// The demo's 3D editor scene: resources/scenes/scene3d.xml as the build converted it
// (scene3d.qwb): a sky box, a user camera, a sun and a fill light, a lit cube and a spark
// fountain, loaded by the scene loader and drawn behind the editor scene's 2D nodes.
#include "quillon/2d/QLScene.h"

void addEditor3DScene(quillon::Scene* scene);
