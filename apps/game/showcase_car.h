#pragma once
// The showcase's car and its driver. The car is the content's car block ("Data/Cars/<Name>",
// a rigid body on four wheel colliders, built through PoolableBlock) when the resource folder
// has one, else a pick-up put together here from the content's body and wheel meshes.
//
// The driver only turns intent into wheel settings in the fixed step: while the pointer is
// held the wheels get motor torque, when it is released they brake. It steers by itself
// towards the track's navigation points a few metres ahead, keeps the car upright in the air,
// and puts the car back at the start when it falls off, lies on its back or is wedged.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/vector.h"

namespace Engine {
class AudioClip;
class AudioSource;
class ParticleSystem;
class Scene;
class SceneObject;
class Rigidbody;
class Transform;
class WheelCollider;
}  // namespace Engine

namespace Tolvar {

class PoolableBlock;
class ShowcaseTrack;

struct ShowcaseCarParts {
    Engine::SceneObject* root = nullptr;  // the object the body moves
    Engine::Rigidbody* body = nullptr;
    std::vector<Engine::WheelCollider*> wheels;
    std::vector<Engine::Transform*> visualWheels;  // one per wheel; nullptr when it has none
    PoolableBlock* block = nullptr;                // set when built from a car block
    Engine::ParticleSystem* dust = nullptr;
    Engine::AudioSource* engine = nullptr;
    Engine::AudioClip* success = nullptr;
    std::string source;  // the car block's path, or "built in"
};

// The first car block under "Data/Cars" if there is a usable one, else the built-in pick-up.
ShowcaseCarParts BuildShowcaseCar(Engine::Scene& scene, Engine::Vector3 position, float yaw);

struct DriveStatus {
    float progress = 0;  // along the driving line, metres
    float odometer = 0;  // metres driven in all (resets and laps included)
    float speed = 0;     // forward, m/s
    int block = 0;       // index of the block the car is on
    int blocksPassed = 0;
    bool finished = false;  // reached the end of the line; it restarts shortly
    bool touched = false;   // the pointer has been held at least once
    int resets = 0;
    int laps = 0;
};

class ShowcaseDriver : public Engine::Component {
public:
    // Per driven wheel (all four drive).
    float motorTorque = 700;
    float brakeTorque = 1600;
    float topSpeed = 15;
    float maxSteer = 32;    // degrees
    float steerRate = 120;  // degrees per second
    float finishPause = 2.5f;
    float airUpright = 12.0f;  // 1/s², how firmly the car rights itself in the air
    float airDamping = 4.0f;   // 1/s
    float logEvery = 2.0f;     // seconds of fixed time between progress lines

    void Setup(const ShowcaseCarParts& parts, const ShowcaseTrack& track);
    const DriveStatus& Status() const { return status; }
    const ShowcaseTrack& Track() const { return *track; }
    float SteerAngle() const { return steer; }
    // Back at the start, standing still, heading along the track.
    void ResetToStart();

    void FixedUpdate() override;
    void LateUpdate() override;

private:
    void UpdateProgress(Engine::Vector3 position);
    void Steer(float dt);
    void Drive(bool held);
    bool NeedsReset(float dt, bool held);
    void KeepLevelInTheAir();

    ShowcaseCarParts parts;
    const ShowcaseTrack* track = nullptr;
    std::vector<bool> front;
    std::vector<bool> left;
    DriveStatus status;
    int segment = 1;
    float steer = 0;
    float upsideTime = 0;
    float stuckTime = 0;
    float finishTime = 0;
    float logTime = 0;
    Engine::Vector3 lastPosition;
};

}  // namespace Tolvar
