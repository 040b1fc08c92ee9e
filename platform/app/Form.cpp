// What every backend's forms share; the window itself is the backend's (<platform>/Form.cpp).
#include "platform/app/Form.h"

// Controls go first: a viewer still refers to the scene that a component owns.
TForm::~TForm() {
  DestroyChildren();
  components_.clear();
}

void TForm::LoadedAll() {
  for (auto& component : components_) component->Loaded();
}

void TForm::PreviewKeyPress(char key) {
  if (KeyPreview && OnKeyPress) OnKeyPress(key);
}
