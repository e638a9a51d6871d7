#pragma once
// The scenarios' settings assets and the kinds of their props that only templates carry.
namespace Tolvar::Application {

void RegisterScenarios();

}  // namespace Tolvar::Application
