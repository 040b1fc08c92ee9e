#pragma once
// What a registry call throws, as text, for tables of cases that expect an error or none.
#include <string>

#include "platform/registry/Registry.h"

template <class F>
std::string ErrorText(F&& call) {
  try {
    call();
  } catch (const ERegistryException& error) {
    return error.what();
  }
  return "no error";
}
