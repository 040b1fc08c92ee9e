// What every backend's application shares; its loop, its start and its message box are the
// backend's (<platform>/Application.cpp).
#include "platform/app/Application.h"

#include <cstdio>

TApplication& TApplication::Instance() {
  static TApplication application;
  return application;
}

void TApplication::FinishCreating(TForm& form) {
  form.LoadedAll();
  Guarded([&] { form.FormCreate(); });
}

void TApplication::ShowException(const std::exception& error) {
  std::fprintf(stderr, "velmora: %s\n", error.what());
  if (errorMessageBoxes_) MessageBox(error.what());
}

void TApplication::Guarded(const std::function<void()>& call) {
  try {
    call();
  } catch (const std::exception& error) {
    ShowException(error);
  }
}

void TApplication::DestroyForms() {
  while (!forms_.empty()) forms_.pop_back();
}
