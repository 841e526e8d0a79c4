/*
 * Builds a flat list of meshes from frame objects and shows them one after another in a mesh
 * filter from a coroutine. Setup fills _meshes and the nominal duration, so it must have run, or
 * those fields been loaded, before playback has anything to show. Both Play overloads set
 * _frameTime and then replace the running pass; Pass holds each mesh for that time, scaled by the
 * curve when one is in use.
 */
#include "mixing/VertexAnimationPlayer.h"

#include <algorithm>

#include "platform/app.h"
#include "platform/codecs.h"
#include "platform/render/AssetCodecs.h"

namespace silicone {

ENG_REGISTER(VertexAnimationPlayer)

eng::Mesh* VertexAnimationPlayer::MeshOf(eng::GameObject* frame) {
    if (!frame) return nullptr;
    auto* filter = frame->GetComponentInChildren<eng::MeshFilter>(true);
    return filter ? filter->sharedMesh() : nullptr;
}

void VertexAnimationPlayer::Setup() {
    _meshes.clear();
    const int count = static_cast<int>(_frames.size());
    if (_skipFrames <= 0) {
        for (int i = 0; i < count; ++i) {
            eng::Mesh* mesh = MeshOf(_frames[i].get());
            _meshes.emplace_back(mesh);
            // Both ends of the range count: with the range 1 to 2 and two duplicates, frames 0 to
            // 3 become 0, 1, 1, 1, 2, 2, 2, 3.
            if (!_useAnimationCurve && _duplicatesCount > 0 &&
                _framesToDuplicate.x <= static_cast<float>(i) &&
                static_cast<float>(i) <= _framesToDuplicate.y)
                for (int d = 0; d < _duplicatesCount; ++d) _meshes.emplace_back(mesh);
        }
    } else if (count > 0) {
        // The first and last frames are kept whatever the step. With eight frames and _skipFrames
        // 2 the list is 0, 3, 6, 7.
        _meshes.emplace_back(MeshOf(_frames.front().get()));
        int counter = 0;
        for (int i = 1; i < count - 1; ++i) {
            if (counter == _skipFrames) {
                _meshes.emplace_back(MeshOf(_frames[i].get()));
                counter = 0;
            } else {
                ++counter;
            }
        }
        if (count > 1) _meshes.emplace_back(MeshOf(_frames.back().get()));
    }
    _showFrame = 0;
    _framesCount = static_cast<int>(_meshes.size());
    _animationTime =
        _framerate != 0 ? static_cast<float>(_meshes.size()) / static_cast<float>(_framerate) : 0.0f;
}

void VertexAnimationPlayer::Play(int32_t id) {
    _frameTime = 1.0f / static_cast<float>(_framerate) / _playSpeed;
    StopCoroutine(pass_);
    pass_ = StartCoroutine(Pass(id));
}

void VertexAnimationPlayer::Play(float time, int32_t id) {
    RecalculateFrameTime(time);
    StopCoroutine(pass_);
    pass_ = StartCoroutine(Pass(id));
}

void VertexAnimationPlayer::RecalculateFrameTime(float needTime) {
    if (needTime < _animationTime) {
        _frameTime = 1.0f / static_cast<float>(_framerate) / _playSpeed;
        eng::Log::Warning("Animation time is bigger then input time");
    } else {
        // Stretches the frame so the pass fills needTime: 30 meshes at 30 per second last 1 s, so
        // for 2 s each is held 1/15 s. _playSpeed plays no part here.
        _frameTime = 1.0f / static_cast<float>(_framerate) / (_animationTime / needTime);
    }
}

void VertexAnimationPlayer::Stop() {
    StopCoroutine(pass_);
}

void VertexAnimationPlayer::SwitchFrame() {
    if (_meshes.empty()) return;
    if (_showFrame > static_cast<int>(_meshes.size()) - 1) _showFrame = static_cast<int>(_meshes.size()) - 1;
    if (_showFrame < 0) return;
    Show(_meshes[_showFrame].get());
}

void VertexAnimationPlayer::CalculateAnimationTime() {
    _frameTime = 1.0f / static_cast<float>(_framerate) / _playSpeed;
    const int count = static_cast<int>(_frames.size());
    float total = 0.0f;
    for (int i = 0; i < count; ++i)
        total += _frameTime * _curve.Evaluate(static_cast<float>(i) / static_cast<float>(count));
    _animationTime = total;
}

float VertexAnimationPlayer::GetCurvedTime(int frameIndex) const {
    return _frameTime * _curve.Evaluate(static_cast<float>(frameIndex) / static_cast<float>(_framesCount));
}

void VertexAnimationPlayer::CheckPingPong() {
    // Reverses the stored list itself, so after one non-looping pass the next Play runs the other
    // way.
    if (_pingPong) std::reverse(_meshes.begin(), _meshes.end());
}

void VertexAnimationPlayer::Show(eng::Mesh* mesh) {
    if (auto* f = _meshFilter.get()) f->SetSharedMesh(mesh);
}

eng::Routine VertexAnimationPlayer::Pass(int32_t id) {
    float t = _frameTime;
    int frameIndex = 0;
    for (;;) {
        // Index by position: the list may be reversed between passes, not during one.
        for (size_t i = 0; i < _meshes.size(); ++i) {
            Show(_meshes[i].get());
            if (_useAnimationCurve) {
                t = GetCurvedTime(frameIndex);
                ++frameIndex;
            }
            co_await eng::WaitForSecondsRealtime{t};
        }
        CheckPingPong();
        if (!_looped) break;
        // With no meshes the loop above never waits, so this yields a frame to keep a looping pass
        // from spinning forever.
        if (_meshes.empty()) co_await eng::NextFrame{};
    }
    OnAnimationStoppedEvent.Invoke(id);
}

}  // namespace silicone
