// The load's key-framer pass: each node header gets its parent node's name as a 0x80F0 child.
#include <gtest/gtest.h>

#include "formats/3ds/File3DS.h"
#include "tests/formats/3ds/CaseName.h"
#include "tests/formats/3ds/Fixtures3DS.h"

namespace {

using namespace fixtures3ds;

Bytes Node(std::uint16_t tag, std::initializer_list<Bytes> children) { return Chunk(tag, children); }
// The name and two zero 16-bit fields come before the signed parent id, where -1 means no parent.
Bytes Header(const std::string& name, std::int16_t parent) { return Chunk(0xB010, {Str(name), U16(0), U16(0), I16(parent)}); }
Bytes Id(std::int16_t id) { return Chunk(0xB030, {I16(id)}); }

struct KeyFramerCase {
  const char* name;
  Bytes section;
  std::vector<std::string> parentNames;  // per node chunk in file order, "-" for none
};

class KeyFramerParents : public ::testing::TestWithParam<KeyFramerCase> {};

TEST_P(KeyFramerParents, NameEveryNodesParent) {
  // The section is wrapped in a scene file with an empty 0x3D3D section.
  const Bytes bytes = Chunk(0x4D4D, {Chunk(0x3D3D), GetParam().section});
  TFile3DS file;
  file.Load(bytes);
  std::vector<std::string> names;
  // Each child of the 0xB000 section gives one entry, in file order: "-" when the node has no
  // header or the header has no 0x80F0 child. The placeholder appears when the chunk exists but
  // ReadPayloadAs returns null.
  for (TChunkNode3DS* node = SearchSubtree(file.Database().root, 0xB000)->children; node; node = node->next) {
    TChunkNode3DS* header = SearchSubtree(node, 0xB010);
    TChunkNode3DS* parentName = header ? SearchSiblings(header->children, 0x80F0) : nullptr;
    const std::string* name = parentName ? file.ReadPayloadAs<std::string>(*parentName) : nullptr;
    names.push_back(!parentName ? "-" : name ? *name : "(read from the file: carries nothing)");
  }
  EXPECT_EQ(names, GetParam().parentNames);
}

INSTANTIATE_TEST_SUITE_P(
    Sections, KeyFramerParents,
    ::testing::Values(
        KeyFramerCase{"ChildOfANamedNode",
                      Chunk(0xB000, {Node(0xB002, {Id(0), Header("Body", -1)}), Node(0xB002, {Id(1), Header("Wheel", 0)})}), {"-", "Body"}},
        KeyFramerCase{"ParentWithAnInstanceName",
                      Chunk(0xB000, {Node(0xB002, {Id(7), Header("Body", -1), Chunk(0xB011, {Str("left")})}), Node(0xB002, {Id(8), Header("Wheel", 7)})}),
                      {"-", "Body.left"}},
        KeyFramerCase{"InstanceNamesCountOnlyForObjectNodes",
                      Chunk(0xB000, {Node(0xB003, {Id(0), Header("Camera", -1), Chunk(0xB011, {Str("x")})}), Node(0xB004, {Id(1), Header("Target", 0)})}),
                      {"-", "Camera"}},
        KeyFramerCase{"NodesWithoutIdsAreNumberedInOrder",
                      Chunk(0xB000, {Node(0xB002, {Header("Body", -1)}), Node(0xB002, {Id(5), Header("Wheel", 0)})}), {"-", "-"}},
        KeyFramerCase{"RenumberedIdsStillMatchNodesWhoseIdWasTheirPlace",
                      Chunk(0xB000, {Node(0xB002, {Header("Body", -1)}), Node(0xB002, {Id(1), Header("Wheel", 0)})}), {"-", "Body"}},
        KeyFramerCase{"ParentWithoutAName",
                      Chunk(0xB000, {Node(0xB002, {Id(0), Header("", -1)}), Node(0xB002, {Id(1), Header("Wheel", 0)})}), {"-", "-"}},
        KeyFramerCase{"UnknownParent", Chunk(0xB000, {Node(0xB002, {Id(1), Header("Wheel", 9)})}), {"-"}},
        KeyFramerCase{"AnExistingParentNameStays",
                      Chunk(0xB000, {Node(0xB002, {Id(0), Header("Body", -1)}),
                                     Node(0xB002, {Id(1), Chunk(0xB010, {Str("Wheel"), U16(0), U16(0), I16(0), Chunk(0x80F0, {Str("kept")})})})}),
                      {"-", "(read from the file: carries nothing)"}}),
    CaseName());

TEST(KeyFramer, AFileWithoutASectionLoadsAsUsual) {
  // A file without a 0xB000 section gains no 0x80F0 chunk anywhere.
  const Bytes bytes = OneTriangleFile();
  TFile3DS file;
  file.Load(bytes);
  EXPECT_EQ(SearchSubtree(file.Database().root, 0x80F0), nullptr);
}

}  // namespace
