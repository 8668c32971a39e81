// TableHelp [filters]: the option groups of the filter panel of the equipment and
// inscription lists. Each call builds the groups afresh from the tables (translated
// names) and the fixed texts, translated through StringTool at that moment.
#include <algorithm>
#include <initializer_list>

#include "features/heroes/TableHelp_internal.h"
#include "platform/base/Utf16.h"
#include "tables/rows/TableMenu.gen.h"
#include "ui/ComponentMgr.h"
#include "util/StringTool.h"

using namespace farsail::heroes;
template <typename T>
using Result = farsail::Result<T>;

namespace {

using Group = std::shared_ptr<FilterData>;
using Groups = std::vector<Group>;

// The sub-attribute types, in the order of TableHelp::addtionlist.
constexpr int32_t kSubAttributeTypes[] = {4, 7, 6, 5};

// Translates the title and the options at build time, so a group keeps its wording after the
// language changes until it is built again. An empty option list gives a group with a title and
// nothing to pick.
Group Fixed(const char* title, std::initializer_list<const char*> options) {
    auto group = std::make_shared<FilterData>();
    group->title = StringTool::ChangeTextStr(title);
    for (const char* option : options) {
        group->filter.push_back(StringTool::ChangeTextStr(option));
    }
    return group;
}

// A name of two UTF-16 units as first unit, one space, second unit.
std::string Spaced(const std::string& name) {
    // Matches table names to the spaced look of the fixed labels: "AB" becomes "A B", while "A"
    // and "ABC" come back unchanged.
    if (farsail::utf16::Length(name) != 2) {
        return name;
    }
    return farsail::utf16::Substring(name, 0, 1) + " " + farsail::utf16::Substring(name, 1, 1);
}

Group SortLong() {
    return Fixed("排 序", {"默 认", "品质降序", "品质升序", "星级降序", "星级升序", "等级降序", "等级升序"});
}
Group SortShort() {
    return Fixed("排 序", {"默 认", "星级降序", "星级升序", "等级降序", "等级升序"});
}
Group WornState() {
    return Fixed("穿 戴", {"默 认", "已穿戴", "未穿戴"});
}
Group EquipQuality() {
    return Fixed("品 质", {"全 部", "紫 装", "橙 装", "红 装"});
}
Group EquipStar() {
    return Fixed("星 级", {"全 部", "三星以下", "四 星", "五 星"});
}
Group Appraisal() {
    return Fixed("鉴定状态", {"全 部", "已鉴定", "未鉴定", "不可鉴定"});
}
Group InsQuality() {
    return Fixed("品 质", {"全 部", "紫 色", "橙 色", "红 色"});
}
Group InsStar() {
    return Fixed("星 级", {"全 部", "1 星", "2 星", "3 星", "4 星"});
}

// "全 部" and then the translated name of every row, in table order.
template <typename R>
Group AllThenRows(const char* title, const farsail::tables::TablePtr<R>& table) {
    // Index 0 is the "全 部" entry, so the first table row sits at index 1. A null table leaves that
    // single entry.
    Group group = Fixed(title, {"全 部"});
    if (table) {
        for (const auto& [id, row] : *table) {
            group->filter.push_back(row->name());
        }
    }
    return group;
}

// Has no "全 部" entry in front: index 0 is already the first name, that of type 4.
Group SubAttribute(const std::vector<std::string>& names) {
    Group group = Fixed("副属性筛选", {});
    for (const std::string& name : names) {
        group->filter.push_back(Spaced(name));
    }
    return group;
}

Group InsType(bool spaced) {
    Group group = Fixed("类型筛选", {});
    for (const auto& [type, name] : TableHelp::CommonInsTypes()) {
        group->filter.push_back(spaced ? Spaced(name) : name);
    }
    return group;
}

}  // namespace

// Returns a copy sorted by type id, so option positions do not depend on the order of the source
// container. A null table gives an empty list, and InsType then holds only its title.
std::vector<std::pair<int32_t, std::string>> TableHelp::CommonInsTypes() {
    std::vector<std::pair<int32_t, std::string>> out;
    const auto& types = TableMgr::Instance().InsTypes;
    if (types) {
        out.assign(types->begin(), types->end());
        std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    }
    return out;
}

Result<std::vector<std::shared_ptr<FilterData>>> TableHelp::GetFilterDatas(int32_t propType, bool wear,
                                                                           bool bag) {
    std::vector<std::string> names;
    for (int32_t type : kSubAttributeTypes) {
        auto row = HeroValue(type);
        // Runs for inscriptions too, though their groups do not use these names: one failed lookup
        // fails the whole call, before addtionNamelist() is overwritten.
        if (!row) {
            return farsail::Error{row.error()};
        }
        names.push_back((*row)->name());
    }
    addtionNamelist() = names;

    Groups out;
    if (propType == static_cast<int32_t>(tableMenu::all_type::Equip)) {
        // Lambdas, so that a table is read only in a branch that shows its group.
        auto type = [] { return AllThenRows("类 型", Cache().equip_typeTable()); };
        auto part = [] { return AllThenRows("部 位", Cache().equip_part_typeTable()); };
        if (!wear && !bag) {
            out = {SortLong(), type(), EquipQuality(), part(), EquipStar(), Appraisal(), SubAttribute(names)};
        }
        // Separate tests, not alternatives: with wear and bag both set, the 5 worn groups come
        // first and the 7 bag groups follow, 12 in total.
        if (wear) {
            // The elements of an initializer list are const, so g is a copy of the pointer, which
            // can then be moved into out.
            for (Group g : {SortShort(), WornState(), EquipStar(), Appraisal(), SubAttribute(names)}) {
                out.push_back(std::move(g));
            }
        }
        if (bag) {
            for (Group g : {SortLong(), WornState(), EquipQuality(), part(), EquipStar(), Appraisal(),
                            SubAttribute(names)}) {
                out.push_back(std::move(g));
            }
        }
    } else if (propType == static_cast<int32_t>(tableMenu::all_type::Inscriptions)) {
        if (!wear && !bag) {
            out = {SortLong(), InsQuality(), InsStar(), InsType(true)};
        } else {
            // One layout serves wear, bag and both together. WornState in second place moves the
            // quality group from index 1 to index 2.
            out = {SortLong(), WornState(), InsQuality(), InsStar(), InsType(false)};
        }
    }
    // An unknown propType ends here with an empty list, which counts as success.
    return out;
}
