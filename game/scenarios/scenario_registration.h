#pragma once
// The scenarios' settings assets and the kinds only templates carry: their props and screens.
namespace Tolvar::Application {

void RegisterScenarios();

}  // namespace Tolvar::Application
