// Plays a vertex animation: a list of baked meshes swapped into a mesh filter frame by frame, on real
// time. Reports the end of a pass with the machine number given to Play.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/render/MeshFilter.h"
#include "platform/scene.h"
#include "platform/schedule.h"
#include "platform/tween.h"

namespace silicone {

// Holds the authored frame objects, the mesh list made from them and the timing of the playback.
// Setup turns the frame, skip and duplicate settings into _meshes and must run again after they
// change; the Play overloads then pick a frame time and start Pass, whose handle IsPlaying asks
// about. The settings, the derived list and the times are reflected, so a player can start from
// loaded values; the handle is not.
class VertexAnimationPlayer final : public eng::Component {
    ENG_COMPONENT(VertexAnimationPlayer, eng::Component)
public:
    template <class B>
    static void Reflect(B& t);

    // Raised with the machine number when a pass ends and the player does not loop.
    eng::Action<int32_t> OnAnimationStoppedEvent;

    // Authoring: builds the frame list from _frames.
    void Setup();
    // Holds each mesh for 1 / (_framerate * _playSpeed) seconds: 30 and 2 give 1/60 s.
    void Play(int32_t machineID);
    void Play(float time, int32_t machineID);
    void RecalculateFrameTime(float needTime);
    // Ends the pass without raising OnAnimationStoppedEvent and leaves the current mesh shown.
    void Stop();
    void SwitchFrame();
    // Replaces _animationTime with the sum of curve-scaled holds, one per entry of _frames.
    void CalculateAnimationTime();
    float GetCurvedTime(int frameIndex) const;
    void CheckPingPong();

    const std::vector<eng::Ref<eng::Mesh>>& Meshes() const { return _meshes; }
    bool IsPlaying() const { return IsRoutineRunning(pass_); }
    float FrameTime() const { return _frameTime; }
    float AnimationTime() const { return _animationTime; }
    int FramesCount() const { return _framesCount; }

private:
    eng::Routine Pass(int32_t machineID);
    void Show(eng::Mesh* mesh);
    static eng::Mesh* MeshOf(eng::GameObject* frame);

    std::vector<eng::Ref<eng::GameObject>> _frames;
    // Frames dropped between two kept ones; 0 or less keeps each frame, and only then do the
    // duplicate settings count.
    int _skipFrames = 0;
    bool _useAnimationCurve = false;
    // First and last index to repeat, both included; ignored when the curve is used.
    eng::Vector2 _framesToDuplicate{0.0f, 0.0f};
    int _duplicatesCount = 0;
    eng::AnimationCurve _curve;
    int32_t machineID = 0;
    int _showFrame = 0;
    int _framesCount = 0;
    float _animationTime = 0.0f;
    eng::Ref<eng::MeshFilter> _meshFilter;
    bool _looped = false;
    int _framerate = 30;
    float _playSpeed = 1.0f;
    bool _pingPong = false;
    std::vector<eng::Ref<eng::Mesh>> _meshes;
    float _frameTime = 0.0f;

    eng::Component::RoutineHandle pass_;
};

template <class B>
void VertexAnimationPlayer::Reflect(B& t) {
    t.Field("_frames", &VertexAnimationPlayer::_frames);
    t.Field("_skipFrames", &VertexAnimationPlayer::_skipFrames);
    t.Field("_useAnimationCurve", &VertexAnimationPlayer::_useAnimationCurve);
    t.Field("_framesToDuplicate", &VertexAnimationPlayer::_framesToDuplicate);
    t.Field("_duplicatesCount", &VertexAnimationPlayer::_duplicatesCount);
    t.Field("_curve", &VertexAnimationPlayer::_curve);
    t.Field("machineID", &VertexAnimationPlayer::machineID);
    t.Field("_showFrame", &VertexAnimationPlayer::_showFrame);
    t.Field("_framesCount", &VertexAnimationPlayer::_framesCount);
    t.Field("_animationTime", &VertexAnimationPlayer::_animationTime);
    t.Field("_meshFilter", &VertexAnimationPlayer::_meshFilter);
    t.Field("_looped", &VertexAnimationPlayer::_looped);
    t.Field("_framerate", &VertexAnimationPlayer::_framerate);
    t.Field("_playSpeed", &VertexAnimationPlayer::_playSpeed);
    t.Field("_pingPong", &VertexAnimationPlayer::_pingPong);
    t.Field("_meshes", &VertexAnimationPlayer::_meshes);
    t.Field("_frameTime", &VertexAnimationPlayer::_frameTime);
    // Read-only in effect: a written value is dropped, since a pass starts only through Play.
    t.Property(
        "isPlaying", [](const VertexAnimationPlayer& p) { return p.IsPlaying(); },
        [](VertexAnimationPlayer&, bool) {});
}

}  // namespace silicone
