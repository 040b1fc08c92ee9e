// The materials readers make, kept in a base mesh's own and lightmap libraries.
#include "mesh/GLBaseMesh.h"
#include "glscene/GLMaterial.h"
#include "glscene/GLTextureFile.h"

namespace {

// Reads the picture into texture and switches it on; a missing file is skipped when the mesh
// skips missing textures, and fails the load otherwise.
void ReadTexture(TGLTexture& texture, const std::string& fileName, bool skipMissing) {
  try {
    LoadTexturePicture(texture, fileName);
  } catch (const ETextureError&) {
    // When missing textures are skipped a read error leaves the texture unswitched; otherwise the
    // load fails.
    if (skipMissing) return;
    throw;
  }
  texture.Disabled = false;
  texture.TextureMode = tmModulate;
}

int IndexIn(TGLMaterialLibrary& library, const TGLLibMaterial& material) {
  // Matched by address, so the result is the material's current position; -1 if the library does
  // not hold it.
  for (int i = 0; i < library.Count(); ++i)
    if (&library[i] == &material) return i;
  return -1;
}

}  // namespace

bool TGLBaseMesh::LibraryMaterials::HasMaterial(const std::string& name) const {
  // Expects KeepsMaterials() to be true, as the library pointer is used as is.
  return mesh_.materialLibrary_->LibMaterialByName(name) != nullptr;
}

void TGLBaseMesh::LibraryMaterials::AddMaterial(const TModelMaterial& material) {
  TGLMaterialLibrary& library = *mesh_.materialLibrary_;
  TGLLibMaterial& libMaterial =
      material.textureMaterial ? library.AddTextureMaterial(material.name, nullptr) : library.Add(material.name);
  TGLTexture& texture = libMaterial.Material.Texture;
  if (material.textureMaterial) {
    texture.MinFilter = miLinearMipmapLinear;
    texture.MagFilter = maLinear;
    texture.TextureMode = tmModulate;
  }
  // Colours are copied only when the model material carries front properties.
  if (material.front) {
    TGLFaceProperties& front = libMaterial.Material.FrontProperties;
    front.Ambient.SetColor(material.front->ambient);
    front.Diffuse.SetColor(material.front->diffuse);
    front.Specular.SetColor(material.front->specular);
    front.Shininess = material.front->shininess;
  }
  if (!material.textureFile.empty()) ReadTexture(texture, material.textureFile, mesh_.SkipMissingTextures);
}

int TGLBaseMesh::LibraryMaterials::LightmapIndex(const std::string& textureFile) {
  TGLMaterialLibrary& library = *mesh_.lightmapLibrary_;
  TGLLibMaterial* lightmap = library.LibMaterialByName(textureFile);
  // Each file name gets one library entry, read once; later faces naming the file reuse it.
  if (lightmap == nullptr) {
    lightmap = &library.Add(textureFile);
    ReadTexture(lightmap->Material.Texture, textureFile, mesh_.SkipMissingTextures);
  }
  // The position returned is the index BindLightMap() later looks up on texture unit 1.
  return IndexIn(library, *lightmap);
}
