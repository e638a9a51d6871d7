/*
 * Keeps a stored block list beside a working copy, with GetData choosing between them by whether
 * the application has started.
 */
#include "game/generation/level_data.h"

#include "framework/director/director.h"
#include "framework/serialization/serialized_block_data.h"

namespace Tolvar::Application::Generation {

namespace {
bool Started() {
    return Directors::Director::IsApplicationStarted();
}
}  // namespace

const BlockList& LevelData::GetData() const {
    return Started() ? currentData : data;
}

void LevelData::Prepare() {
    if (!Started())
        return;
    currentDistance = distance;
    currentData = data;
}

void LevelData::UpdateData(BlockList list) {
    // The copy must come before the move, after which the contents of list are unspecified.
    data = list;
    currentData = std::move(list);
}

void LevelData::CalculateDistance(bool force) {
    float sum = 0;
    // Null entries add no length.
    for (const SerializedBlockData* block : GetData())
        if (block)
            sum += block->size.w;
    currentDistance = sum;
    if (!Started() || force)
        distance = sum;
}

}  // namespace Tolvar::Application::Generation
