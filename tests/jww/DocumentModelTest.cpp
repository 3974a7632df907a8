// The document model: record defaults and value construction, copies that own
// their strings, the append step's drawing order and the kind table.
#include <gtest/gtest.h>

#include <string_view>
#include <type_traits>

#include "jww/Document.h"

namespace tarvo::jww {
namespace {

// Compares default-constructed records with ones built from explicit values, so a changed default
// shows up as an inequality. The block definition is checked field by field instead, with its
// entity set seen through an empty drawing order.
TEST(Records, DefaultsOfEveryRecord) {
  const EntityAttributes a;
  EXPECT_EQ(a, (EntityAttributes{0, 1, 2, 0, 0, 0, 0}));
  const CDataSen line;
  EXPECT_EQ(line, CDataSen(a, 0, 0, 50, 50));
  const CDataEnko arc;
  EXPECT_EQ(arc, CDataEnko(a, 0, 0, 50, 0, 60, 0, 0, 1));
  const CDataTen point;
  EXPECT_EQ(point, CDataTen(a, 100, 100, 0, 0, 0, 0));
  const CDataMoji text;
  EXPECT_EQ(text, CDataMoji(a, 50, 50, 100, 100, 0, 0, 0, 0, 0, "", "test"));
  const CDataSolid solid;
  EXPECT_EQ(solid, CDataSolid(a, 0, 0, 0, 0, 0, 0, 0, 0, 0));
  const CDataBlock block;
  EXPECT_EQ(block, CDataBlock(a, 0, 0, 0, 0, 0, 0));
  const CDataList list;
  EXPECT_EQ(list.attributes, a);
  EXPECT_EQ(list.numberSlot, 0u);
  EXPECT_EQ(list.referenced, 0u);
  EXPECT_EQ(list.timeStamp, 0u);
  EXPECT_TRUE(list.name.empty());
  EXPECT_TRUE(list.entities.drawOrder.empty());
}

// The arguments 1 to 9 are all different, so two swapped constructor parameters can't cancel out.
TEST(Records, ValueConstructionSetsEveryField) {
  const EntityAttributes a{7, 100, 356, 3, 15, 14, 0x8001};
  const CDataMoji text(a, 1, 2, 3, 4, 5, 6, 7, 8, 9, "font", "body");
  EXPECT_EQ(text.attributes, a);
  EXPECT_EQ(text.startX, 1);
  EXPECT_EQ(text.startY, 2);
  EXPECT_EQ(text.endX, 3);
  EXPECT_EQ(text.endY, 4);
  EXPECT_EQ(text.textType, 5u);
  EXPECT_EQ(text.width, 6);
  EXPECT_EQ(text.height, 7);
  EXPECT_EQ(text.spacing, 8);
  EXPECT_EQ(text.angle, 9);
  EXPECT_EQ(text.fontName, "font");
  EXPECT_EQ(text.text, "body");
  const CDataSolid solid(a, 1, 2, 3, 4, 5, 6, 7, 8, 0xABCDEF);
  EXPECT_EQ(solid.p4Y, 8);
  EXPECT_EQ(solid.colour, 0xABCDEFu);  // kept in memory whatever the pen colour
}

// Changes a copy and then looks at the source, first for a single record and then for a whole set,
// whose lists must be copied along with their strings.
TEST(Records, CopiesOwnTheirStrings) {
  CDataMoji original;
  CDataMoji copy = original;
  copy.text = "changed";
  EXPECT_EQ(original.text, "test");
  EntitySet set;
  set.Append(original);
  EntitySet copiedSet = set;
  copiedSet.texts[0].fontName = "other";
  EXPECT_TRUE(set.texts[0].fontName.empty());
}

// Each drawing order entry pairs a kind with an index into that kind's own list. The second line
// therefore gets {1, 1} although it is the third record appended, and the solid after it starts
// again at {5, 0}.
TEST(Document, EmptyAndAppendOrderCountsPerKind) {
  JwwDocument document;
  EXPECT_TRUE(document.name.empty());
  EXPECT_EQ(document.header, JwwHeader());
  EXPECT_EQ(document.entities, EntitySet());
  EXPECT_TRUE(document.blockDefinitions.empty());
  EXPECT_TRUE(document.blockNumbers.empty());

  document.Append(CDataSen());
  document.Append(CDataMoji());
  document.Append(CDataSen());
  document.Append(CDataSolid());
  document.Append(CDataTen());
  EXPECT_EQ(document.entities.drawOrder,
            (std::vector<DrawOrderEntry>{{1, 0}, {4, 0}, {1, 1}, {5, 0}, {3, 0}}));
  EXPECT_EQ(document.entities.lines.size(), 2u);
  EXPECT_EQ(document.entities.texts.size(), 1u);
}

TEST(Document, ReserveMakesRoomOnceAndKeepsGrowthGeometric) {
  // A fill that knows its triangle count: one allocation of that size for its
  // list and the drawing order, none while appending.
  JwwDocument document;
  document.Append(CDataSen());
  // The two capacities differ because the drawing order already holds the line: it needs 1 + 1000
  // = 1001 entries, and the upper bound of 2002 keeps it below twice that.
  document.Reserve<CDataSolid>(1000);
  EXPECT_EQ(document.entities.solids.capacity(), 1000u);
  EXPECT_GE(document.entities.drawOrder.capacity(), 1001u);
  EXPECT_LT(document.entities.drawOrder.capacity(), 2002u);
  EXPECT_TRUE(document.entities.lines.size() == 1 && document.entities.solids.empty());
  const CDataSolid* first = nullptr;
  for (int i = 0; i < 1000; ++i) {
    document.Append(CDataSolid());
    if (i == 0) first = document.entities.solids.data();
  }
  // An unchanged data pointer shows that none of the 1000 appends moved the list.
  EXPECT_EQ(document.entities.solids.data(), first);
  EXPECT_EQ(document.entities.drawOrder.back(), (DrawOrderEntry{kSolid, 999}));

  // Many small calls on a full list: each reservation grows it by half at
  // least, so that their appends stay amortised instead of one copy each.
  document.Reserve<CDataSolid>(1);
  EXPECT_GE(document.entities.solids.capacity(), 1500u);
  const size_t capacity = document.entities.solids.capacity();
  // The list holds 1000 solids, so asking for capacity - 1000 more fills it exactly. With a
  // capacity of 1500 that would be 500 more, and no growth is due.
  document.Reserve<CDataSolid>(capacity - 1000);
  EXPECT_EQ(document.entities.solids.capacity(), capacity);  // room enough already
}

// Walks the kind table in each direction: from code to list, from code to record type and class
// name, and from class name back to code. A new kind needs a row here.
TEST(KindTable, EachKindHasItsListAndClassName) {
  struct Case {
    int32_t kind;
    std::string_view className;
    const void* list;  // in the set below
  };
  // Declared before the cases, which hold the addresses of its lists.
  EntitySet set;
  const Case cases[] = {
      {1, "CDataSen", &set.lines},      {2, "CDataEnko", &set.arcs},
      {3, "CDataTen", &set.points},     {4, "CDataMoji", &set.texts},
      {5, "CDataSolid", &set.solids},   {6, "CDataSunpou", &set.dimensions},
      {7, "CDataBlock", &set.blockInserts},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.className);
    const void* visited = nullptr;
    // The lists have different types, so the visitor stores an untyped address, which is enough to
    // tell which list was chosen.
    EXPECT_TRUE(set.VisitList(c.kind, [&](const auto& list) { visited = &list; }));
    EXPECT_EQ(visited, c.list);
    std::string_view name;
    // VisitKind passes the record type itself, wrapped in type_identity, and no record. The lambda
    // can then build one of that type and look up its traits.
    EXPECT_TRUE(VisitKind(c.kind, [&]<class Record>(std::type_identity<Record>) {
      name = EntityClass<Record>::kName;
      // The append step files a record where its kind's list is.
      EntitySet appended;
      appended.Append(Record());
      // kList is a pointer to member, applied here to a fresh set, so a size of 1 proves that
      // Append used the same list as the table.
      EXPECT_EQ((appended.*EntityClass<Record>::kList).size(), 1u);
      EXPECT_EQ(appended.drawOrder, (std::vector<DrawOrderEntry>{{c.kind, 0}}));
    }));
    EXPECT_EQ(name, c.className);
    EXPECT_EQ(KindOfClass(c.className), c.kind);
  }
}

TEST(KindTable, OtherCodesAndNamesHaveNoKind) {
  const EntitySet set;
  // 0 and 8 lie just outside the valid codes 1 to 7.
  for (int32_t kind : {0, 8, -1, 100}) {
    // The visitor must not run for an unknown code, hence the failure inside it.
    EXPECT_FALSE(set.VisitList(kind, [](const auto&) { ADD_FAILURE(); })) << kind;
  }
  // CDataList is a class name in the file but no drawable kind. The others check that matching is
  // exact: one letter short, one too many, wrong case and empty. The answer is 0, which is no
  // kind's code.
  for (std::string_view name : {"CDataList", "CDataSe", "CDataSenX", "cdatasen", ""}) {
    EXPECT_EQ(KindOfClass(name), 0) << name;
  }
}

}  // namespace
}  // namespace tarvo::jww
