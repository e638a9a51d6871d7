#pragma once
// The three pooled audio node kinds. They differ only in how many copies their pools make at
// start: music plays a few at a time, flat and positioned sounds many.
#include "framework/audio/audio_node.h"
#include "framework/managers/pool.h"

namespace Tolvar::Audio::Entities {

class Music : public Node, public IPoolable {
public:
    static constexpr int poolStartElementsCount = 5;
    int GetPoolStartElementsCount() override { return poolStartElementsCount; }
};

class Sound : public Node, public IPoolable {
public:
    static constexpr int poolStartElementsCount = 20;
    int GetPoolStartElementsCount() override { return poolStartElementsCount; }
};

class SoundSpatial : public Node, public IPoolable {
public:
    static constexpr int poolStartElementsCount = 20;
    int GetPoolStartElementsCount() override { return poolStartElementsCount; }
};

}  // namespace Tolvar::Audio::Entities
