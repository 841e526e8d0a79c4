// Implemented by a component on a camera's object to run just before (or after) that camera renders.
#pragma once

namespace eng {

class Camera;

class CameraEventListener {
public:
    virtual ~CameraEventListener() = default;
    // Before the camera clears and draws; the camera's viewport may be changed here.
    virtual void OnPreRender(Camera& /*camera*/) {}
    virtual void OnPostRender(Camera& /*camera*/) {}
};

}  // namespace eng
