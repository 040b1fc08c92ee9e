#pragma once
// Turning one mesh record into a mesh object of a model (the work of TGL3DSVectorFile).
#include "formats/3ds/File3DS.h"
#include "mesh/MeshModel.h"

// Appends the mesh object of record to base's mesh objects; file gives the materials that material
// groups name. Takes the record over and frees its arrays as soon as each is used. Throws as
// TGL3DSVectorFile::ReadModel says.
void ImportMesh3DS(TFile3DS& file, TMesh3DS&& record, TMeshModel& base, TMeshNormalsOrientation orientation);
