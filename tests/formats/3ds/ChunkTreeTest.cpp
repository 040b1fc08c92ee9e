// The chunk tree read header by header, and payloads decoded on demand.
#include <gtest/gtest.h>

#include "formats/3ds/File3DS.h"
#include "tests/formats/3ds/CaseName.h"
#include "tests/formats/3ds/Fixtures3DS.h"
#include "tests/formats/3ds/TreeText.h"

namespace {

using namespace fixtures3ds;

// Loads the bytes into a fresh file and renders its chunk tree as text: hex ids, a node's children
// in parentheses after it, and siblings separated by spaces.
std::string LoadTree(const Bytes& bytes) {
  TFile3DS file;
  file.Load(bytes);
  return TreeText(file.Database().root);
}

// Sizes traced: the point chunk is 6 + 2 + 36 = 44 bytes and the face chunk 6 + 2 + 8 = 16. The
// 4100 mesh is 6 + 60 = 66, and the 4000 object is 6 + 2 (name "A" and its zero) + 66 = 74. The
// 3D3D section is then 80 and the 4D4D root 86.
TEST(ChunkTree, OneTriangleFileIs86BytesInSixNodes) {
  const Bytes bytes = OneTriangleFile();
  ASSERT_EQ(bytes.size(), 86u);
  TFile3DS file;
  file.Load(bytes);
  EXPECT_EQ(TreeText(file.Database().root), "4D4D(3D3D(4000(4100(4110 4120))))");
  // root->children is the 3D3D section and its first child is the object, which starts after the
  // two 6-byte headers, at 12.
  const TChunkNode3DS* object = file.Database().root->children->children;
  EXPECT_EQ(object->position, 12u);
  EXPECT_EQ(object->length, 74u);
  EXPECT_EQ(file.Objects().CountMeshes(), 1);
}

struct TreeCase {
  const char* name;
  Bytes file;
  const char* tree;
};

class ChunkTreeShapes : public ::testing::TestWithParam<TreeCase> {};

// Only the tree text is compared, so each row checks which nodes the reader kept and where, not
// what their payloads hold.
TEST_P(ChunkTreeShapes, ReadsTheExpectedTree) { EXPECT_EQ(LoadTree(GetParam().file), GetParam().tree); }

// Each row is one rule of how far a chunk's own data reaches before its sub-chunks start.
INSTANTIATE_TEST_SUITE_P(
    Rules, ChunkTreeShapes,
    ::testing::Values(
        TreeCase{"NotA3dsFileKeepsTheRootAlone", Cat({Chunk(0x1234, {Chunk(0x3D3D)})}), "1234"},
        TreeCase{"ProjectRoot", Chunk(0xC23D, {Chunk(0x3D3D)}), "C23D(3D3D)"},
        TreeCase{"MaterialLibraryRoot", Chunk(0x3DAA, {MaterialEntry("M")}), "3DAA(AFFF(A000))"},
        TreeCase{"FaceListWithoutChildren", SceneFile({MeshObject("A", {FaceArray({0, 1, 2})})}), "4D4D(3D3D(4000(4100(4120))))"},
        TreeCase{"FaceListChildrenBelongToIt",
                 SceneFile({MeshObject("A", {FaceArray({0, 1, 2}, {MaterialGroup("M", {0}), SmoothGroups({1}), Chunk(0x4190, {Str(""), Str(""), Str(""), Str(""), Str(""), Str("")})})})}),
                 "4D4D(3D3D(4000(4100(4120(4130 4150 4190)))))"},
        TreeCase{"LongObjectName", SceneFile({MeshObject("a much longer object name", {})}), "4D4D(3D3D(4000(4100)))"},
        TreeCase{"EmptyObjectName", SceneFile({MeshObject("", {})}), "4D4D(3D3D(4000(4100)))"},
        TreeCase{"ExtendedDataStopsAt8010",
                 Chunk(0x4D4D, {Chunk(0x8001, {Chunk(0x8002, {Str("a")}), Chunk(0x8010, {Str("b")}), Chunk(0x8003, {Str("c")})}), Chunk(0x3D3D)}),
                 "4D4D(8001(8002) 3D3D)"},
        TreeCase{"ExtendedChildPastItsParentIsPassedOverHeaderByHeader",
                 Chunk(0x4D4D, {Chunk(0x8001, {ChunkWithLength(0x8002, 100), Chunk(0x8003)})}), "4D4D(8001(8003))"},
        TreeCase{"ExtendedChildShorterThanAHeaderIsPassedOver",
                 Chunk(0x4D4D, {Chunk(0x8001, {ChunkWithLength(0x8002, 2), Chunk(0x8003)})}), "4D4D(8001(8003))"},
        TreeCase{"Color24CarriesChildrenAfterItsBytes",
                 Chunk(0x4D4D, {Chunk(0xA010, {Chunk(0x0011, {U8(1), U8(2), U8(3), Chunk(0x0012, {U8(4), U8(5), U8(6)})})})}),
                 "4D4D(A010(0011(0012)))"},
        TreeCase{"LinearColorIsALeaf", Chunk(0x4D4D, {Chunk(0x0012, {U8(1), U8(2), U8(3), Chunk(0x0011, {U8(4), U8(5), U8(6)})})}),
                 "4D4D(0012)"},
        TreeCase{"NodeHeaderSkipsItsNameAndSixBytes",
                 Chunk(0x4D4D, {Chunk(0xB000, {Chunk(0xB002, {Chunk(0xB010, {Str("node"), U16(0), U16(0), I16(-1), Chunk(0x1234)})})})}),
                 "4D4D(B000(B002(B010(1234))))"},
        TreeCase{"KeyFramerHeaderSkipsRevisionNameAndLength",
                 Chunk(0x4D4D, {Chunk(0xB00A, {U16(5), Str("MAXSCENE"), U32(100), Chunk(0x1234)})}), "4D4D(B00A(1234))"},
        TreeCase{"MeshMatrixSkips48", Chunk(0x4D4D, {Chunk(0x4160, {F32s({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), Chunk(0x1234)})}),
                 "4D4D(4160(1234))"},
        TreeCase{"UnknownChunkIsALeaf", Chunk(0x4D4D, {Chunk(0x1234, {Chunk(0x3D3D)})}), "4D4D(1234)"},
        TreeCase{"ChunkShorterThanItsHeaderEndsItsParent",
                 Chunk(0x4D4D, {Chunk(0x3D3D, {Chunk(0x0002, {U32(3)}), ChunkWithLength(0x3D3E, 3, {U32(0)}), Chunk(0x0100, {F32(1)})}), Chunk(0xB000)}),
                 "4D4D(3D3D(0002) B000)"},
        TreeCase{"ChunkPastItsParentEndsItsParent",
                 Chunk(0x4D4D, {Chunk(0x3D3D, {Chunk(0x0002, {U32(3)}), ChunkWithLength(0x3D3E, 40, {U32(0)})}), Chunk(0xB000)}),
                 "4D4D(3D3D(0002) B000)"},
        TreeCase{"OwnDataLongerThanTheChunkLeavesNoChildren", Chunk(0x4D4D, {Chunk(0x0010, {F32(1)}), Chunk(0x3D3D)}), "4D4D(0010 3D3D)"},
        TreeCase{"FaceCountBeyondTheChunkLeavesNoChildren",
                 SceneFile({MeshObject("A", {Chunk(0x4120, {U16(9), U16(0), U16(1), U16(2), U16(0)}), PointArray({})})}),
                 "4D4D(3D3D(4000(4100(4120 4110))))"}),
    CaseName());

// Every level is a bare 6-byte header whose length covers all the headers after it: level 0 claims
// 6 x 100001, the whole file, and the last level claims 6, its header alone. This gives a chain of
// 100001 nested chunks with no payload, which the loader must walk without a stack frame per
// level. No 0x4000 appears, so no mesh is found.
TEST(ChunkTree, DeepNestingNeedsNoDeepRecursion) {
  constexpr std::uint32_t kDepth = 100000;
  Bytes nested;
  for (std::uint32_t level = 0; level <= kDepth; ++level) {
    const Bytes header = Cat({U16(level == 0 ? 0x4D4D : 0x3D3D), U32(6 * (kDepth + 1 - level))});
    nested.insert(nested.end(), header.begin(), header.end());
  }
  TFile3DS file;
  file.Load(nested);
  EXPECT_EQ(SearchSubtree(file.Database().root, 0x4000), nullptr);
  EXPECT_EQ(file.Objects().CountMeshes(), 0);
}

// offset is the byte position the error must report.
struct ReadErrorCase {
  const char* name;
  Bytes file;
  std::uint64_t offset;
};

class ChunkTreeReadErrors : public ::testing::TestWithParam<ReadErrorCase> {};

// A load that returns counts as a failure here. An exception of any other type escapes the catch,
// and gtest reports that as a failure too.
TEST_P(ChunkTreeReadErrors, RaiseTheStreamReadErrorWithItsPlace) {
  TFile3DS file;
  try {
    file.Load(GetParam().file);
    FAIL() << "no error";
  } catch (const EReadError& error) {
    EXPECT_STREQ(error.what(), "Stream read error");
    EXPECT_EQ(error.Offset(), GetParam().offset);
  }
}

// Offsets traced: the empty file fails at its first byte, 0. Three bytes hold an id but only one
// byte of length, so the failure is at 2. A root claiming 100 bytes but holding 12 fails reading
// the next header at 12, and two more id bytes there move the failure to the length at 14.
INSTANTIATE_TEST_SUITE_P(
    Truncated, ChunkTreeReadErrors,
    ::testing::Values(ReadErrorCase{"EmptyFile", {}, 0}, ReadErrorCase{"HalfAHeader", {0x4D, 0x4D, 86}, 2},
                      ReadErrorCase{"RootLongerThanTheFile", ChunkWithLength(0x4D4D, 100, {Chunk(0x3D3D)}), 12},
                      ReadErrorCase{"HeaderCutInTheMiddle", Cat({ChunkWithLength(0x4D4D, 100, {Chunk(0x3D3D)}), U16(0x3D3D)}), 14}),
    CaseName());

// The load reads headers only. A payload is decoded from the loaded byte buffer on its first
// request and then held on the node until it is released.
TEST(ChunkPayloads, AreDecodedOnceOnDemandAndAgainAfterRelease) {
  Bytes bytes = OneTriangleFile();
  TFile3DS file;
  file.Load(bytes);
  TChunkNode3DS* object = SearchSubtree(file.Database().root, 0x4000);
  EXPECT_EQ(object->payload, nullptr) << "the load reads headers only";
  const std::string* name = file.ReadPayloadAs<std::string>(*object);
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(*name, "A");
  // Byte 18 is the object's name: the object starts at 12, and its header takes 6 bytes.
  bytes[18] = 'B';  // the file changes under the reader: a held payload is not decoded again
  EXPECT_EQ(file.ReadPayloadAs<std::string>(*object), name);
  EXPECT_EQ(*name, "A");
  // Releasing drops the held payload, so the next request decodes the changed byte and gives "B".
  TFile3DS::ReleasePayload(*object);
  EXPECT_EQ(*file.ReadPayloadAs<std::string>(*object), "B");
}

// The 20000-byte chunk after the scene keeps the file long enough for 1000 x 12 = 12000 bytes. The
// error must therefore come from the point chunk's own 44-byte end, not from the end of the file.
TEST(ChunkPayloads, ArraysThatDoNotFitTheirChunkRaiseTheReadError) {
  // 0x4110 claims 1000 vertices in a chunk of 3
  const Bytes bytes = SceneFile({MeshObject("A", {Chunk(0x4110, {U16(1000), F32s({0, 0, 0, 1, 0, 0, 0, 1, 0})})}), Chunk(0x1234, {Bytes(20000)})});
  TFile3DS file;
  file.Load(bytes);
  EXPECT_THROW(file.ReadPayload(*SearchSubtree(file.Database().root, 0x4110)), EReadError);
}

// The name chunk holds "abc" with no zero byte. The next chunk's "next" would join the name if the
// read ran on past the chunk end.
TEST(ChunkPayloads, NamesRunningToTheChunkEndEndThere) {
  const Bytes bytes = Chunk(0x4D4D, {Chunk(0x3D3D, {Chunk(0x4000, {Bytes{'a', 'b', 'c'}})}), Chunk(0x1234, {Str("next")})});
  TFile3DS file;
  file.Load(bytes);
  EXPECT_EQ(*file.ReadPayloadAs<std::string>(*SearchSubtree(file.Database().root, 0x4000)), "abc");
}

// Unrecognised ids keep their body as raw bytes, while a chunk with an empty body has no payload
// at all.
TEST(ChunkPayloads, UnknownChunksKeepTheirBytes) {
  TFile3DS file;
  const Bytes bytes = Chunk(0x4D4D, {Chunk(0x1234, {U8(7), U8(8)}), Chunk(0x1235, {U8(9)}), Chunk(0x1236)});
  file.Load(bytes);
  TChunkNode3DS* first = file.Database().root->children;
  EXPECT_EQ(*file.ReadPayloadAs<TBytes3DS>(*first), (TBytes3DS{7, 8}));
  EXPECT_EQ(*file.ReadPayloadAs<TBytes3DS>(*first->next), (TBytes3DS{9}));
  EXPECT_EQ(file.ReadPayload(*first->next->next), nullptr);
}

// Positions traced through the 86-byte file: the first call gives the total size. Then come the
// headers at 6 (3D3D), 12 (4000), 20 (4100, after the name "A" and its zero), 26 (4110) and 70
// (the 4120, after the 44-byte point chunk). The total is 0 after the first call.
TEST(ChunkTree, ProgressIsToldTheSizeThenEveryHeader) {
  const Bytes bytes = OneTriangleFile();
  std::vector<std::pair<int, int>> calls;
  TFile3DS file;
  file.SetProgress([&](std::int32_t position, std::int32_t total) { calls.emplace_back(position, total); });
  file.Load(bytes);
  const std::vector<std::pair<int, int>> expected = {{0, 86}, {6, 0}, {12, 0}, {20, 0}, {26, 0}, {70, 0}};
  EXPECT_EQ(calls, expected);
}

// Nothing of the cube may survive: only the triangle file's single mesh, with its one face,
// remains.
TEST(ChunkTree, ASecondLoadDropsEverythingOfTheFirst) {
  const Bytes cube = CubeFile();
  const Bytes triangle = OneTriangleFile();
  TFile3DS file;
  file.Load(cube);
  ASSERT_EQ(file.Objects().MeshAt(0)->name, "Cube");
  file.Load(triangle);
  EXPECT_EQ(file.Objects().CountMeshes(), 1);
  EXPECT_EQ(file.Objects().MeshAt(0)->name, "A");
  EXPECT_EQ(file.Objects().MeshAt(0)->faces.size(), 1u);
}

}  // namespace
