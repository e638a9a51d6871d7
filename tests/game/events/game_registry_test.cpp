// The game registry: its own members, inherited framework members, ClearRequest.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/events/events.h"

namespace {

using Tolvar::Application::Events;

TEST(GameRegistry, HoldsEveryMemberNamedAfterItselfAndReachesFrameworkOnes) {
    const auto members = Events::Members();
    EXPECT_EQ(members.size(), 100u);
    std::set<std::string> names;
    for (auto* e : members) names.insert(std::string(e->Name()));
    for (auto* e : Tolvar::Events::Members()) names.insert(std::string(e->Name()));
    // The set drops repeated names, so the framework has to add 94 new ones to the game's 100.
    // Adding a member to either registry means updating these totals.
    EXPECT_EQ(names.size(), 194u);  // no game member shadows a framework one
    EXPECT_EQ(Events::Find("StoreCarUpgraded"), &Events::StoreCarUpgraded);
    EXPECT_EQ(Events::Find("Reset"), &Tolvar::Events::Reset);
    // Compares addresses: both spellings must reach one object, or handlers and calls could end up
    // on different events.
    EXPECT_EQ(&Events::Reset, &Tolvar::Events::Reset);
}

int clears = 0;
void OnClear() { ++clears; }

TEST(GameRegistry, ClearRequestCallsClear) {
    // The handler is on Clear, not on ClearRequest, so the count shows the request passing on
    // exactly one call.
    Events::Clear += &OnClear;
    Events::ClearRequest();
    EXPECT_EQ(clears, 1);
}

}  // namespace
