#pragma once
// quillon::Renderer: the frame renderer. Drawables add commands during the visit; render()
// sorts each queue into five lists, draws them with fixed GL state per list, merges runs of
// quad or triangle commands with one material id into single draw calls out of two large
// CPU-side batch arrays (positions transformed on the CPU), and empties every queue.
// Engine thread only.
#include <GLES2/gl2.h>

#include <stack>
#include <vector>

#include "quillon/math/QLGeometry.h"
#include "quillon/math/QLMat4.h"
#include "quillon/math/QLTypes.h"
#include "quillon/renderer/QLRenderCommand.h"
#include "quillon/renderer/QLRenderTypes.h"

NS_QL_BEGIN

class TrianglesCommand;
class QuadCommand;
class MeshCommand;
class GroupCommandManager;
class Camera;

class RenderQueue {
public:
    enum QUEUE_GROUP {
        GLOBALZ_NEG = 0,
        OPAQUE_3D = 1,
        TRANSPARENT_3D = 2,
        GLOBALZ_ZERO = 3,
        GLOBALZ_POS = 4,
        QUEUE_COUNT = 5,
    };

    RenderQueue();
    // Inline: called once per command of a frame.
    void push_back(RenderCommand* command) {
        const float z = command->getGlobalOrder();
        if (z < 0) {
            _commands[GLOBALZ_NEG].push_back(command);
        } else if (z > 0) {
            _commands[GLOBALZ_POS].push_back(command);
        } else if (command->is3D()) {
            _commands[command->isTransparent() ? TRANSPARENT_3D : OPAQUE_3D].push_back(command);
        } else {
            _commands[GLOBALZ_ZERO].push_back(command);
        }
    }
    ssize_t size() const;
    void sort();
    RenderCommand* operator[](ssize_t index) const;
    void clear();
    void realloc(size_t reserveSize);
    std::vector<RenderCommand*>& getSubQueue(QUEUE_GROUP group) { return _commands[group]; }
    const std::vector<RenderCommand*>& getList(int index) const { return _commands[index]; }
    ssize_t getSubQueueSize(QUEUE_GROUP group) const { return static_cast<ssize_t>(_commands[group].size()); }

    void saveRenderState();
    void restoreRenderState();

protected:
    std::vector<RenderCommand*> _commands[QUEUE_COUNT];
    bool _savedCullFace = false;
    bool _savedDepthTest = false;
    GLboolean _savedDepthWrite = GL_FALSE;
};

class Renderer {
public:
    static const int VBO_SIZE = 65536;
    static const int INDEX_VBO_SIZE = VBO_SIZE * 6 / 4;
    static const int BATCH_TRIAGCOMMAND_RESERVED_SIZE = 64;
    static const int MATERIAL_ID_DO_NOT_BATCH = 0;

    Renderer();
    ~Renderer();
    // Not copyable: it owns GL buffers, and its vertex pointers point into its own arrays.
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Fills the quad index pattern and creates the GL buffers (vertex array objects when the
    // configuration reports them, plain buffers otherwise). Needs a current GL context.
    void initGLView();

    // Inline: a frame adds a command per drawn node. What is refused goes through the checked
    // form below, which reports it.
    void addCommand(RenderCommand* command) {
        if (!_isRendering && command && command->getType() != RenderCommand::Type::UNKNOWN_COMMAND &&
            _currentGroup >= 0 && _currentGroup < static_cast<int>(_renderQueues.size())) {
            _renderQueues[static_cast<size_t>(_currentGroup)].push_back(command);
            return;
        }
        addCommand(command, _currentGroup);
    }
    // Refused (assertion) for ids outside the renderer's queues.
    void addCommand(RenderCommand* command, int renderQueue);
    void pushGroup(int renderQueueID);
    void popGroup();
    int addRenderQueue();
    size_t getRenderQueueCount() const { return _renderQueues.size(); }

    void render();
    void clean();
    void clear();
    void setClearColor(const Color4F& clearColor) { _clearColor = clearColor; }
    const Color4F& getClearColor() const { return _clearColor; }
    void setDepthTest(bool enable);

    ssize_t getDrawnBatches() const { return _drawnBatches; }
    void addDrawnBatches(ssize_t number) { _drawnBatches += number; }
    ssize_t getDrawnVertices() const { return _drawnVertices; }
    void addDrawnVertices(ssize_t number) { _drawnVertices += number; }
    void resetDrawStats() { _drawnBatches = _drawnVertices = 0; }

    GroupCommandManager* getGroupCommandManager() const { return _groupCommandManager; }

    // True when a node of that content size under that transform can be seen; always true
    // while no scene runs (cameras and scenes belong to the scene graph).
    bool checkVisibility(const Mat4& transform, const Size& size);

    void flush();
    void flush2D();
    void flush3D();
    void flushQuads();
    void flushTriangles();

    bool isRendering() const { return _isRendering; }

protected:
    void setupBuffers();
    void setupVBOAndVAO();
    void setupPlainVBO();
    // Uploads _quadIndices into the bound element buffer.
    void uploadQuadPattern();
    void mapBuffers();
    void drawBatchedTriangles();
    void drawBatchedQuads();
    void processRenderCommand(RenderCommand* command);
    void visitRenderQueue(RenderQueue& queue);
    void appendTriangles(const TrianglesCommand* cmd);
    void fillQuad(const TrianglesCommand* cmd);
    static bool isQuadPattern(const unsigned short* indices);
    void writeQuadPatternIndices();
    bool batchTriangles(RenderCommand* command);
    static void fetchCommandsAhead(RenderCommand* const* commands, size_t i, size_t count);
    void appendQuads(const QuadCommand* cmd);
    void setGLStateForList(int list);
    // Takes the culling view from the visiting camera (see _cullView).
    void refreshCullView(const Camera* camera);

    Color4F _clearColor = Color4F::BLACK;
    std::stack<int> _groupStack;
    // The top of _groupStack, where addCommand puts a command.
    int _currentGroup = 0;
    std::vector<RenderQueue> _renderQueues;
    uint32_t _lastMaterialId = 0;
    MeshCommand* _lastMeshCommand = nullptr;
    std::vector<TrianglesCommand*> _pendingTriangles;
    std::vector<QuadCommand*> _pendingQuads;

    // The batch arrays are raw storage: an array of ColoredTexturedVertex would construct (zero)
    // all 65,536 of its vertices, 3 MB written at start, where a frame fills only the vertices it
    // batches. Each batch writes what it draws before it uploads it.
    struct alignas(ColoredTexturedVertex) VertexSlot {
        unsigned char bytes[sizeof(ColoredTexturedVertex)];
    };
    VertexSlot _vertSlots[VBO_SIZE];
    VertexSlot _quadVertSlots[VBO_SIZE];
    ColoredTexturedVertex* const _triVertices = reinterpret_cast<ColoredTexturedVertex*>(_vertSlots);
    GLushort _triIndices[INDEX_VBO_SIZE];
    GLuint _triVAO = 0;
    GLuint _triVBO[2] = {0, 0};

    ColoredTexturedVertex* const _quadVertices = reinterpret_cast<ColoredTexturedVertex*>(_quadVertSlots);
    // The quad index pattern, filled once by initGLView and uploaded into the quad index buffer.
    GLushort _quadIndices[INDEX_VBO_SIZE];
    GLuint _quadVAO = 0;
    GLuint _quadVBO[2] = {0, 0};

    int _triVertexCount = 0;
    int _triIndexCount = 0;
    // Every command of the triangles batch so far is a quad of the quad pattern's indices: the
    // batch's own indices are not written, and it draws with the quad index buffer.
    bool _indicesFollowQuadPattern = true;
    int _pendingQuadCount = 0;
    bool _glViewReady = false;
    ssize_t _drawnBatches = 0;
    ssize_t _drawnVertices = 0;
    bool _isRendering = false;
    bool _depthTestFor2D = false;
    bool _usesVAO = false;
    GroupCommandManager* _groupCommandManager = nullptr;
    // What the visibility test needs of the camera being visited, taken once per visit (camera
    // and visit serial) instead of once per node: whether it culls (the running scene's default
    // camera), its view-projection, the window size and the visible rectangle.
    struct CullView {
        const Camera* camera = nullptr;
        uint32_t visitSerial = 0;
        bool culls = false;
        Mat4 viewProjection;
        Size viewport;
        Rect visible;
    } _cullView;
};

NS_QL_END
