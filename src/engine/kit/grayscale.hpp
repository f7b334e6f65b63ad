#pragma once
// Grayscale switch for the main camera (the effect itself is GrayscaleEffect in render/).
//
//   set_main_camera_grayscale(on)   enables or disables the GrayscaleEffect on the main camera's
//                                   object, adding one (fully grey) when it has none and `on` is set
//   set_camera_grayscale(cam, on)   the same for a given camera

namespace tf {

class Camera;
class GrayscaleEffect;

/// The effect switched, or nullptr when there is no main camera (logged) or nothing to switch off.
GrayscaleEffect* set_main_camera_grayscale(bool on = true);
/// The effect switched, or nullptr when the camera has none and `on` is false.
GrayscaleEffect* set_camera_grayscale(Camera& camera, bool on = true);

} // namespace tf
