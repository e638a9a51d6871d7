#pragma once
// Material descriptions in the resource store: "Materials/Road.json" loads as the Material
// "Materials/Road" (see ParseMaterialJson for the fields), its textures through the store, and
// the material joins the shared MaterialLibrary under its file name ("Road").
namespace Engine {

void RegisterMaterialResourceLoader();

}  // namespace Engine
