#pragma once
// The engine's Director: the one object that owns the per-frame machinery.
//
// Only the lookup that the engine log and other threads need lives here so far; the frame loop,
// the scene stack and the rest of the Director complete this class.
#include <atomic>
#include <deque>

#include "quillon/base/QLRef.h"
#include "quillon/math/QLMat4.h"

NS_QL_BEGIN

class Console;
class Renderer;
class Scheduler;

enum class MATRIX_STACK_TYPE {
    MATRIX_STACK_MODELVIEW,
    MATRIX_STACK_PROJECTION,
    MATRIX_STACK_TEXTURE,
};

class Director : public Ref {
public:
    // The Director when one exists, else nullptr; never creates one, so it is safe from any
    // thread and after the engine ended.
    static Director* getInstanceIfExists() { return s_SharedDirector.load(std::memory_order_acquire); }

    // The debug console; nullptr when it could not be made or is not made yet.
    Console* getConsole() const { return _console; }

    // The frame renderer and the engine scheduler; nullptr until the Director made them.
    Renderer* getRenderer() const { return _renderer; }
    Scheduler* getScheduler() const { return _scheduler; }
    // Frames drawn so far and the nominal seconds per frame (the shaders' time uniforms).
    unsigned int getTotalFrames() const { return _totalFrames; }
    double getAnimationInterval() const { return _animationInterval; }
    // Pixels per point of the design (textures report their content size in points).
    float getContentScaleFactor() const { return _contentScaleFactor; }

    // The model-view, projection and texture matrix stacks; never empty.
    void pushMatrix(MATRIX_STACK_TYPE type) { auto& s = stack(type); s.push_back(s.back()); }
    void popMatrix(MATRIX_STACK_TYPE type) {
        auto& s = stack(type);
        if (s.size() > 1) s.pop_back();
    }
    void loadIdentityMatrix(MATRIX_STACK_TYPE type) { stack(type).back() = Mat4::IDENTITY; }
    void loadMatrix(MATRIX_STACK_TYPE type, const Mat4& mat) { stack(type).back() = mat; }
    void multiplyMatrix(MATRIX_STACK_TYPE type, const Mat4& mat) { stack(type).back() *= mat; }
    const Mat4& getMatrix(MATRIX_STACK_TYPE type) const {
        return const_cast<Director*>(this)->stack(type).back();
    }
    // Each stack left with exactly one identity matrix.
    void resetMatrixStacks() {
        for (auto* s : {&_modelViewStack, &_projectionStack, &_textureStack}) {
            s->clear();
            s->push_back(Mat4::IDENTITY);
        }
    }

protected:
    Director() = default;

    // The singleton slot: set when the Director is created, cleared by its destructor.
    static inline std::atomic<Director*> s_SharedDirector{nullptr};

    Console* _console = nullptr;
    Renderer* _renderer = nullptr;
    Scheduler* _scheduler = nullptr;
    unsigned int _totalFrames = 0;
    double _animationInterval = 1.0 / 60;
    float _contentScaleFactor = 1.0f;

private:
    std::deque<Mat4>& stack(MATRIX_STACK_TYPE type) {
        switch (type) {
            case MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION: return _projectionStack;
            case MATRIX_STACK_TYPE::MATRIX_STACK_TEXTURE: return _textureStack;
            default: return _modelViewStack;
        }
    }
    std::deque<Mat4> _modelViewStack{Mat4::IDENTITY};
    std::deque<Mat4> _projectionStack{Mat4::IDENTITY};
    std::deque<Mat4> _textureStack{Mat4::IDENTITY};
};

NS_QL_END
