#include "formats/smd/SmdCorner.h"

bool ReadPlainSmdCorner(SmdPlainLine& line, SmdCorner& corner) {
  if (!line.Integer(corner.bone) || !line.Reals(corner.reals)) return false;
  if (line.AtEnd()) return true;
  if (!line.Skip()) return false;
  if (line.AtEnd()) return true;
  SmdPlainLine linkBone = line;
  if (!line.Skip()) return false;
  if (line.AtEnd()) return true;
  // A twelfth plain field settles it. After a comma only the split fields can tell: one that ends
  // the line adds a field, one followed by blanks adds none.
  return line.Skip() && linkBone.Integer(corner.bone);
}

void ReadSmdCornerFields(const SmdFields& fields, SmdCorner& corner) {
  corner.bone = fields.Integer(fields.Count() >= 12 ? 10 : 0);
  for (int field = 1; field <= 8; ++field) corner.reals[field - 1] = fields.Real(field);
}
