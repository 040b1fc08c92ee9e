/*
 * A material that names an existing library entry hands applying, unapplying and blending queries
 * to that entry; otherwise it sets its own faces, blending and texture. The library owns its
 * entries and runs its destruction callbacks when it dies.
 */
#include "glscene/GLMaterial.h"

// TGLMaterial calls this once for GL_FRONT and once for GL_BACK.
void TGLFaceProperties::Apply(GLenum face) const {
  glMaterialfv(face, GL_AMBIENT, Ambient.AsArray());
  glMaterialfv(face, GL_DIFFUSE, Diffuse.AsArray());
  glMaterialfv(face, GL_EMISSION, Emission.AsArray());
  glMaterialfv(face, GL_SPECULAR, Specular.AsArray());
  glMaterialf(face, GL_SHININESS, Shininess);
}

TGLLibMaterial* TGLMaterial::LibMaterial() const {
  // Looked up again on every call, so a name added to the library later takes effect at once; no
  // library or no match gives null.
  return library_ != nullptr ? library_->LibMaterialByName(libMaterialName_) : nullptr;
}

bool TGLMaterial::Blended() const {
  if (const TGLLibMaterial* libMaterial = LibMaterial()) return libMaterial->Material.Blended();
  return BlendingMode != bmOpaque;
}

void TGLMaterial::Apply(TRenderContextInfo& rci) {
  if (TGLLibMaterial* libMaterial = LibMaterial()) {
    libMaterial->Apply(rci);
  } else {
    ApplyOwn(rci);
  }
}

// Returns the library material's answer; the material's own path always gives false.
bool TGLMaterial::UnApply(TRenderContextInfo& rci) {
  if (TGLLibMaterial* libMaterial = LibMaterial()) return libMaterial->UnApply(rci);
  UnApplyOwn(rci);
  return false;
}

void TGLMaterial::ApplyOwn(TRenderContextInfo& rci) {
  FrontProperties.Apply(GL_FRONT);
  BackProperties.Apply(GL_BACK);
  switch (BlendingMode) {
    case bmOpaque:
      rci.stateCache->Disable(GL_BLEND);
      break;
    case bmTransparency:
      rci.stateCache->Enable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      break;
    case bmAdditive:
      rci.stateCache->Enable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE);
      break;
  }
  Texture.Apply(rci);
}

// Blending is switched off again so that objects without a material of their own (the sky, the
// clock's parents) never inherit it from whatever was drawn before them.
void TGLMaterial::UnApplyOwn(TRenderContextInfo& rci) {
  Texture.UnApply(rci);
  if (BlendingMode != bmOpaque) rci.stateCache->Disable(GL_BLEND);
}

TGLLibMaterial& TGLMaterialLibrary::Add(const std::string& name) {
  // Names are not checked for duplicates, and LibMaterialByName finds the first one added.
  materials_.push_back(std::make_unique<TGLLibMaterial>(name));
  return *materials_.back();
}

TGLLibMaterial& TGLMaterialLibrary::AddTextureMaterial(const std::string& name, std::shared_ptr<const Image> image) {
  TGLLibMaterial& material = Add(name);
  material.Material.Texture.SetImage(std::move(image));
  material.Material.Texture.Disabled = false;
  return material;
}

TGLLibMaterial* TGLMaterialLibrary::LibMaterialByName(const std::string& name) const {
  for (const auto& material : materials_)
    if (material->Name() == name) return material.get();
  return nullptr;
}

TGLMaterialLibrary::~TGLMaterialLibrary() {
  // A watcher may stop watching (or watch anew) from its callback: work on a copy.
  const auto watchers = std::move(watchers_);
  watchers_.clear();
  // Each callback runs once. A watcher registered from inside a callback goes into the emptied
  // list and is not called.
  for (const auto& [token, onDestroy] : watchers) onDestroy();
}

int TGLMaterialLibrary::WatchDestruction(std::function<void()> onDestroy) {
  // Each call takes the next token, so a token that StopWatching has removed is not handed out
  // again.
  watchers_.emplace_back(++lastWatchToken_, std::move(onDestroy));
  return lastWatchToken_;
}

void TGLMaterialLibrary::StopWatching(int token) {
  std::erase_if(watchers_, [token](const auto& watcher) { return watcher.first == token; });
}
