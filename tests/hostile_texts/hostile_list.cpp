/*
 * Builds a list with one row per hostile text and checks such a list after it has been kept,
 * written or read back. The builder sets the texts whole and leaves the cutting to the table; the
 * check works out the cut itself from each field's width. Both go through the fields by type, so a
 * new text field is covered without a change here.
 */
#include "hostile_list.h"

#include <gtest/gtest.h>

#include "batch/list_record.h"
#include "hostile_texts.h"

namespace hostile {

std::shared_ptr<forms::Table> HostileList() {
  std::shared_ptr<forms::Table> list = batch::NewList();
  const std::vector<HostileText>& texts = HostileTexts();
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const int row = list->AppendRow();
    list->Set(row, "Codigo", static_cast<double>(1000001 + i));
    for (const batch::ListField& field : batch::ListFields()) {
      if (field.type == forms::ColumnType::Text) list->Set(row, field.name, texts[i].text);
    }
  }
  return list;
}

void ExpectHostileList(const forms::Table& list) {
  const std::vector<HostileText>& texts = HostileTexts();
  // Stops before rows are read by index.
  ASSERT_EQ(list.RowCount(), static_cast<int>(texts.size()));
  for (std::size_t i = 0; i < texts.size(); ++i) {
    SCOPED_TRACE(texts[i].name);
    const int row = static_cast<int>(i);
    EXPECT_EQ(list.Number(row, "Codigo"), static_cast<double>(1000001 + i));
    for (const batch::ListField& field : batch::ListFields()) {
      if (field.type != forms::ColumnType::Text) continue;
      const std::string text = list.Text(row, field.name);
      EXPECT_TRUE(IsUtf8(text)) << field.name;
      EXPECT_EQ(text, Cut(texts[i].text, static_cast<std::size_t>(field.width))) << field.name;
    }
  }
}

}  // namespace hostile
