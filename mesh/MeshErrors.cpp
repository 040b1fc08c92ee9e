/*
 * Builds the fixed texts of the list-index and integer-conversion errors; the place passes to
 * EMeshError unchanged.
 */
#include "mesh/MeshErrors.h"

EListError::EListError(long long index, std::string place)
    : EMeshError("List index out of bounds (" + std::to_string(index) + ")", std::move(place)) {}

EConvertError::EConvertError(const std::string& text, std::string place)
    : EMeshError("'" + text + "' is not a valid integer value", std::move(place)) {}
