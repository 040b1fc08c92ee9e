/*
 * Maps three extensions to readers, prj sharing the 3DS reader with 3ds; the function-local static
 * runs the registering lambda on the first call only.
 */
#include "formats/RegisterMeshFormats.h"

#include "formats/3ds/GL3DSVectorFile.h"
#include "formats/smd/SMDVectorFile.h"

void RegisterMeshFormats() {
  static const bool registered = [] {
    RegisterMeshFormat("3ds", "3D Studio files", CreateVectorFile<TGL3DSVectorFile>);
    RegisterMeshFormat("prj", "3D Studio project files", CreateVectorFile<TGL3DSVectorFile>);
    RegisterMeshFormat("smd", "Half-Life SMD files", CreateVectorFile<TGLSMDVectorFile>);
    return true;
  }();
  (void)registered;
}
