#include "formats/RegisterMeshFormats.h"

#include "formats/smd/SMDVectorFile.h"

void RegisterMeshFormats() {
  static const bool registered = [] {
    RegisterMeshFormat("smd", "Half-Life SMD files", CreateVectorFile<TGLSMDVectorFile>);
    return true;
  }();
  (void)registered;
}
