// UIToolMain: the icons of attribute types.
#include "ui/UIToolMain.h"

#include "platform/base/NumberFormat.h"
#include "tables/rows/Rows.gen.h"
#include "tables/rows/TableCache.gen.h"

// Builds the path of an attribute type's icon under heroAttributesNoMask from the PicId of its
// hero_value row; a missing table or row yields an error instead.
farsail::Result<std::string> UIToolMain::GetheroAttriNoMaskPath(int32_t addType) {
    auto table = TableCache::Instance().hero_valueTable();
    std::shared_ptr<Table::hero_value> row = table ? table->Get(addType) : nullptr;
    if (!row) {
        return farsail::Error{"hero_value: no row " + farsail::Format(addType)};
    }
    return "heroAttributesNoMask/" + farsail::Format(row->PicId);
}
