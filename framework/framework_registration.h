#pragma once
// Everything of the framework that data can name: entity kinds (templates and block data refer to
// them by class name), the block entity, the audio nodes, and the loaders of the framework's own
// assets (templates, block descriptions, the serialization configuration).
namespace Tolvar {

// Idempotent; the game's boot calls it before the start-up sequence.
void RegisterFramework();

}  // namespace Tolvar
