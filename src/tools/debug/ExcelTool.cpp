// ExcelTool: the workbook reader and writer over the zip archive and its XML parts (the
// rules are in ExcelTool.h).
//
// Sections: [archive parts] [XML helpers] [the workbook model] [writing] [sheets and column names]
// [reading and writing workbooks]
#include "tools/debug/ExcelTool.h"

#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <list>
#include <memory>
#include <set>
#include <sstream>
#include <stdexcept>
#include <vector>

#include <pugixml.hpp>

#include "platform/base/FileUtil.h"
#include "platform/base/NumberFormat.h"
#include "platform/engine/Log.h"

// ---------------------------------------------------------------------------
// [SECTION] Archive parts
// ---------------------------------------------------------------------------

namespace {

constexpr const char* kContentTypes = "[Content_Types].xml";
constexpr const char* kRootRels = "_rels/.rels";
constexpr const char* kWorksheetType =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet";
constexpr const char* kWorksheetContent =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml";

[[noreturn]] void Fail(const std::string& path, const std::string& what) {
    throw std::runtime_error("workbook " + path + ": " + what);
}

struct Archive {
    zip_t* zip = nullptr;
    ~Archive() {
        if (zip != nullptr) {
            zip_discard(zip);
        }
    }
};

// The archive opened read-only, its entry count checked.
void Open(Archive& a, const std::string& path, const ExcelTool::Caps& caps) {
    int error = 0;
    a.zip = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (a.zip == nullptr) {
        zip_error_t ze;
        zip_error_init_with_code(&ze, error);
        const std::string text = zip_error_strerror(&ze);
        zip_error_fini(&ze);
        Fail(path, "not a readable zip archive (" + text + ")");
    }
    const zip_int64_t entries = zip_get_num_entries(a.zip, 0);
    if (entries < 0 || static_cast<uint64_t>(entries) > caps.maxEntries) {
        Fail(path, "too many entries");
    }
    for (zip_int64_t i = 0; i < entries; ++i) {
        zip_stat_t st;
        if (zip_stat_index(a.zip, static_cast<zip_uint64_t>(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) ||
            st.size > caps.maxPartBytes) {
            Fail(path, "an entry is over the size cap");
        }
    }
}

bool Has(const Archive& a, const std::string& name) {
    return zip_name_locate(a.zip, name.c_str(), 0) >= 0;
}

std::string ReadPart(const Archive& a, const std::string& path, const std::string& name,
                     const ExcelTool::Caps& caps) {
    const zip_int64_t index = zip_name_locate(a.zip, name.c_str(), 0);
    if (index < 0) {
        Fail(path, "missing part " + name);
    }
    zip_file_t* file = zip_fopen_index(a.zip, static_cast<zip_uint64_t>(index), 0);
    if (file == nullptr) {
        Fail(path, "cannot read part " + name);
    }
    std::string out;
    char buffer[65536];
    for (;;) {
        const zip_int64_t n = zip_fread(file, buffer, sizeof buffer);
        if (n < 0) {
            zip_fclose(file);
            Fail(path, "cannot read part " + name);
        }
        if (n == 0) {
            break;
        }
        out.append(buffer, static_cast<size_t>(n));
        if (out.size() > caps.maxPartBytes) {
            zip_fclose(file);
            Fail(path, "part " + name + " is over its size cap");
        }
    }
    zip_fclose(file);
    return out;
}

void Parse(pugi::xml_document& doc, const std::string& text, const std::string& path,
           const std::string& name) {
    const pugi::xml_parse_result result = doc.load_buffer(text.data(), text.size(), pugi::parse_default);
    if (!result) {
        Fail(path, "malformed XML in " + name + " (" + result.description() + ")");
    }
}

// ---------------------------------------------------------------------------
// [SECTION] XML helpers
// ---------------------------------------------------------------------------

// The attribute of a namespaced name such as "r:id", whatever its prefix.
pugi::xml_attribute AttributeEnding(const pugi::xml_node& node, std::string_view local) {
    for (pugi::xml_attribute a : node.attributes()) {
        std::string_view n = a.name();
        if (n == local ||
            (n.size() > local.size() && n.ends_with(local) && n[n.size() - local.size() - 1] == ':')) {
            return a;
        }
    }
    return {};
}

// Children by local name (prefixes ignored).
bool Named(const pugi::xml_node& node, std::string_view local) {
    std::string_view n = node.name();
    const size_t colon = n.find(':');
    return (colon == std::string_view::npos ? n : n.substr(colon + 1)) == local;
}
pugi::xml_node Child(const pugi::xml_node& node, std::string_view local) {
    for (pugi::xml_node c : node.children()) {
        if (Named(c, local)) {
            return c;
        }
    }
    return {};
}

std::string Folder(const std::string& part) {
    const size_t slash = part.rfind('/');
    return slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
}

// A relationship target resolved against the folder of its source part; empty when it
// climbs out of the archive.
std::string Resolve(const std::string& sourcePart, const std::string& target) {
    std::string joined = !target.empty() && target[0] == '/' ? target.substr(1) : Folder(sourcePart) + target;
    std::vector<std::string> parts;
    std::stringstream in(joined);
    std::string seg;
    while (std::getline(in, seg, '/')) {
        if (seg.empty() || seg == ".") {
            continue;
        }
        if (seg == "..") {
            if (parts.empty()) {
                return std::string();
            }
            parts.pop_back();
            continue;
        }
        parts.push_back(seg);
    }
    std::string out;
    for (const std::string& p : parts) {
        out += (out.empty() ? "" : "/") + p;
    }
    return out;
}

std::string RelsOf(const std::string& part) {
    const size_t slash = part.rfind('/');
    const std::string base = slash == std::string::npos ? part : part.substr(slash + 1);
    return Folder(part) + "_rels/" + base + ".rels";
}

std::string AllText(const pugi::xml_node& node) {
    std::string out;
    // Every <t> below, in document order, skipping phonetic runs.
    struct Walker : pugi::xml_tree_walker {
        std::string* out;
        bool for_each(pugi::xml_node& n) override {
            if (n.type() == pugi::node_element && Named(n, "t")) {
                for (pugi::xml_node p = n.parent(); p; p = p.parent()) {
                    if (Named(p, "rPh")) {
                        return true;
                    }
                }
                *out += n.text().get();
            }
            return true;
        }
    } walker;
    walker.out = &out;
    pugi::xml_node copy = node;
    copy.traverse(walker);
    return out;
}

// ---------------------------------------------------------------------------
// [SECTION] The workbook model
// ---------------------------------------------------------------------------

struct SheetRef {
    std::string name;
    std::string part;
    pugi::xml_node node;  // in the workbook document
};

struct Workbook {
    std::string path;
    ExcelTool::Caps caps;
    Archive archive;
    bool exists = false;
    std::string workbookPart = "xl/workbook.xml";
    pugi::xml_document contentTypes;
    pugi::xml_document rootRels;
    pugi::xml_document workbook;
    pugi::xml_document workbookRels;
    std::vector<std::string> shared;
    std::vector<SheetRef> sheets;

    void Load() {
        Open(archive, path, caps);
        exists = true;
        Parse(contentTypes, ReadPart(archive, path, kContentTypes, caps), path, kContentTypes);
        if (Has(archive, kRootRels)) {
            Parse(rootRels, ReadPart(archive, path, kRootRels, caps), path, kRootRels);
            for (pugi::xml_node r : Child(rootRels, "Relationships").children()) {
                if (std::string_view(r.attribute("Type").value()).ends_with("/officeDocument")) {
                    workbookPart = Resolve("", r.attribute("Target").value());
                }
            }
        }
        if (workbookPart.empty() || !Has(archive, workbookPart)) {
            Fail(path, "the workbook part lies outside the archive");
        }
        Parse(workbook, ReadPart(archive, path, workbookPart, caps), path, workbookPart);
        const std::string relsPart = RelsOf(workbookPart);
        Parse(workbookRels, ReadPart(archive, path, relsPart, caps), path, relsPart);
        std::map<std::string, std::string> targets;
        std::string sharedPart;
        for (pugi::xml_node r : Child(workbookRels, "Relationships").children()) {
            const std::string target = Resolve(workbookPart, r.attribute("Target").value());
            targets[r.attribute("Id").value()] = target;
            if (std::string_view(r.attribute("Type").value()).ends_with("/sharedStrings")) {
                sharedPart = target;
            }
        }
        if (!sharedPart.empty() && Has(archive, sharedPart)) {
            pugi::xml_document doc;
            Parse(doc, ReadPart(archive, path, sharedPart, caps), path, sharedPart);
            for (pugi::xml_node si : Child(doc, "sst").children()) {
                if (Named(si, "si")) {
                    shared.push_back(AllText(si));
                }
            }
        }
        for (pugi::xml_node s : Child(Child(workbook, "workbook"), "sheets").children()) {
            if (!Named(s, "sheet")) {
                continue;
            }
            const std::string id = AttributeEnding(s, "id").value();
            auto it = targets.find(id);
            if (it == targets.end() || it->second.empty() || !Has(archive, it->second)) {
                Fail(path, std::string("sheet ") + s.attribute("name").value() + " lies outside the archive");
            }
            sheets.push_back(SheetRef{s.attribute("name").value(), it->second, s});
        }
    }

    void Create() {
        contentTypes.load_string(
            R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
            R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
            R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
            R"(<Default Extension="xml" ContentType="application/xml"/>)"
            R"(<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>)"
            R"(</Types>)");
        rootRels.load_string(
            R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
            R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
            R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>)"
            R"(</Relationships>)");
        workbook.load_string(
            R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
            R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
            R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets/></workbook>)");
        workbookRels.load_string(
            R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
            R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"/>)");
    }

    std::string CellText(const pugi::xml_node& c) const {
        const std::string_view type = c.attribute("t").value();
        if (type == "inlineStr") {
            return AllText(Child(c, "is"));
        }
        const std::string v = Child(c, "v").text().get();
        if (type == "s") {
            const auto index = farsail::ParseInt32(v);
            if (!index || *index < 0 || static_cast<size_t>(*index) >= shared.size()) {
                Fail(path, "shared string index out of range: " + v);
            }
            return shared[static_cast<size_t>(*index)];
        }
        return v;
    }

    // Cells of a worksheet by (row index, column index).
    void ForEachCell(const pugi::xml_document& sheet,
                     const std::function<void(int32_t, int32_t, const pugi::xml_node&)>& each) const {
        int32_t rowIndex = -1;
        for (pugi::xml_node row : Child(Child(sheet, "worksheet"), "sheetData").children()) {
            if (!Named(row, "row")) {
                continue;
            }
            const auto r = farsail::ParseInt32(row.attribute("r").value());
            rowIndex = r && *r > 0 ? *r - 1 : rowIndex + 1;
            int32_t column = -1;
            for (pugi::xml_node c : row.children()) {
                if (!Named(c, "c")) {
                    continue;
                }
                const int32_t named = ExcelTool::ColumnIndex(c.attribute("r").value());
                column = named >= 0 ? named : column + 1;
                each(rowIndex, column, c);
            }
        }
    }
};

// ---------------------------------------------------------------------------
// [SECTION] Writing
// ---------------------------------------------------------------------------

void AddBuffer(zip_t* out, const std::string& name, const std::string& bytes) {
    zip_source_t* src = zip_source_buffer(out, bytes.data(), bytes.size(), 0);
    if (src == nullptr || zip_file_add(out, name.c_str(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
        if (src != nullptr) {
            zip_source_free(src);
        }
        throw std::runtime_error("cannot add " + name + " to the workbook");
    }
}

std::string Xml(const pugi::xml_document& doc) {
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw);
    return out.str();
}

std::string WriteSheetData(pugi::xml_document& sheetDoc, const ExcelSheet& sheet) {
    pugi::xml_node worksheet = Child(sheetDoc, "worksheet");
    pugi::xml_node data = Child(worksheet, "sheetData");
    if (!data) {
        data = worksheet.append_child("sheetData");
    }
    while (data.first_child()) {
        data.remove_child(data.first_child());
    }
    pugi::xml_node row;
    int32_t rowIndex = -1;
    for (const auto& [at, cell] : sheet.Cells()) {
        if (at.first != rowIndex) {
            rowIndex = at.first;
            row = data.append_child("row");
            row.append_attribute("r") = farsail::Format(rowIndex + 1).c_str();
        }
        pugi::xml_node c = row.append_child("c");
        c.append_attribute("r") = (ExcelTool::ColumnName(at.second) + farsail::Format(rowIndex + 1)).c_str();
        switch (cell.kind) {
            case ExcelSheet::Kind::Number:
                c.append_child("v").text() = cell.text.c_str();
                break;
            case ExcelSheet::Kind::Boolean:
                c.append_attribute("t") = "b";
                c.append_child("v").text() = cell.text.c_str();
                break;
            case ExcelSheet::Kind::Text: {
                c.append_attribute("t") = "inlineStr";
                pugi::xml_node t = c.append_child("is").append_child("t");
                t.append_attribute("xml:space") = "preserve";
                t.text() = cell.text.c_str();
                break;
            }
        }
    }
    return Xml(sheetDoc);
}

void WriteWith(const std::string& path, const std::string& name,
               const std::function<void(ExcelSheet&)>& callback, const ExcelTool::Caps& caps,
               bool clearFirst) {
    Workbook book;
    book.path = path;
    book.caps = caps;
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) {
        book.Load();
    } else {
        book.Create();
    }
    std::map<std::string, std::string> changed;  // part -> new bytes
    std::string sheetPart;
    pugi::xml_document sheetDoc;
    auto found = std::find_if(book.sheets.begin(), book.sheets.end(),
                              [&](const SheetRef& s) { return s.name == name; });
    if (found != book.sheets.end()) {
        sheetPart = found->part;
        Parse(sheetDoc, ReadPart(book.archive, path, sheetPart, caps), path, sheetPart);
    } else {
        farsail::engine::Log::Error("表 " + name + " 不存在, 新建表 " + name);
        std::set<std::string> ids;
        for (pugi::xml_node r : Child(book.workbookRels, "Relationships").children()) {
            ids.insert(r.attribute("Id").value());
        }
        int32_t n = 1;
        auto taken = [&](int32_t k) {
            const std::string part = "xl/worksheets/sheet" + farsail::Format(k) + ".xml";
            return (book.exists && Has(book.archive, part)) || changed.contains(part);
        };
        while (taken(n)) {
            ++n;
        }
        sheetPart = "xl/worksheets/sheet" + farsail::Format(n) + ".xml";
        int32_t idNumber = 1;
        while (ids.contains("rId" + farsail::Format(idNumber))) {
            ++idNumber;
        }
        const std::string rid = "rId" + farsail::Format(idNumber);
        int32_t sheetId = 0;
        pugi::xml_node sheetsNode = Child(Child(book.workbook, "workbook"), "sheets");
        if (!sheetsNode) {
            sheetsNode = Child(book.workbook, "workbook").append_child("sheets");
        }
        for (pugi::xml_node s : sheetsNode.children()) {
            const auto id = farsail::ParseInt32(s.attribute("sheetId").value());
            sheetId = std::max(sheetId, id ? *id : 0);
        }
        pugi::xml_node s = sheetsNode.append_child("sheet");
        s.append_attribute("name") = name.c_str();
        s.append_attribute("sheetId") = farsail::Format(sheetId + 1).c_str();
        s.append_attribute("r:id") = rid.c_str();
        pugi::xml_node rel = Child(book.workbookRels, "Relationships").append_child("Relationship");
        rel.append_attribute("Id") = rid.c_str();
        rel.append_attribute("Type") = kWorksheetType;
        // Absolute: right whatever folder the workbook part is in.
        rel.append_attribute("Target") = ("/" + sheetPart).c_str();
        pugi::xml_node over = Child(book.contentTypes, "Types").append_child("Override");
        over.append_attribute("PartName") = ("/" + sheetPart).c_str();
        over.append_attribute("ContentType") = kWorksheetContent;
        sheetDoc.load_string(
            R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
            R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData/></worksheet>)");
        changed[book.workbookPart] = Xml(book.workbook);
        changed[RelsOf(book.workbookPart)] = Xml(book.workbookRels);
        changed[kContentTypes] = Xml(book.contentTypes);
        if (!book.exists) {
            changed[kRootRels] = Xml(book.rootRels);
        }
    }

    ExcelSheet sheet(name);
    book.ForEachCell(sheetDoc, [&](int32_t row, int32_t column, const pugi::xml_node& c) {
        const std::string_view type = c.attribute("t").value();
        ExcelSheet::Cell cell{book.CellText(c), type == "b" ? ExcelSheet::Kind::Boolean
                                                : (type.empty() || type == "n") && Child(c, "v")
                                                    ? ExcelSheet::Kind::Number
                                                    : ExcelSheet::Kind::Text};
        if (!cell.text.empty()) {
            sheet.Put(row, column, std::move(cell));
        }
    });
    if (clearFirst) {
        sheet.Clear();
    }
    if (callback) {
        callback(sheet);
    }
    changed[sheetPart] = WriteSheetData(sheetDoc, sheet);

    // The new archive in memory: every other part copied as it was, the changed ones added.
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (buffer == nullptr) {
        throw std::runtime_error("workbook " + path + ": cannot make the archive");
    }
    zip_t* out = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    if (out == nullptr) {
        zip_source_free(buffer);
        throw std::runtime_error("workbook " + path + ": cannot make the archive");
    }
    zip_source_keep(buffer);
    std::string bytes;
    try {
        if (book.exists) {
            const zip_int64_t count = zip_get_num_entries(book.archive.zip, 0);
            for (zip_int64_t i = 0; i < count; ++i) {
                const char* entry = zip_get_name(book.archive.zip, static_cast<zip_uint64_t>(i), 0);
                if (entry == nullptr || changed.contains(entry)) {
                    continue;
                }
                zip_source_t* src =
                    zip_source_zip(out, book.archive.zip, static_cast<zip_uint64_t>(i), 0, 0, -1);
                if (src == nullptr || zip_file_add(out, entry, src, ZIP_FL_ENC_UTF_8) < 0) {
                    if (src != nullptr) {
                        zip_source_free(src);
                    }
                    throw std::runtime_error(std::string("workbook ") + path + ": cannot copy " + entry);
                }
            }
        }
        for (const auto& [part, content] : changed) {
            AddBuffer(out, part, content);
        }
        if (zip_close(out) < 0) {
            throw std::runtime_error("workbook " + path + ": cannot write the archive");
        }
        out = nullptr;
        zip_stat_t st;
        if (zip_source_open(buffer) < 0 || zip_source_stat(buffer, &st) < 0) {
            throw std::runtime_error("workbook " + path + ": cannot read the written archive");
        }
        bytes.resize(static_cast<size_t>(st.size));
        const zip_int64_t got = zip_source_read(buffer, bytes.data(), st.size);
        zip_source_close(buffer);
        if (got < 0 || static_cast<zip_uint64_t>(got) != st.size) {
            throw std::runtime_error("workbook " + path + ": cannot read the written archive");
        }
    } catch (...) {
        if (out != nullptr) {
            zip_discard(out);
        }
        zip_source_free(buffer);
        throw;
    }
    zip_source_free(buffer);
    if (auto saved = farsail::WriteFileAtomic(path, bytes); !saved) {
        throw std::runtime_error("workbook " + path + ": " + saved.error());
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// [SECTION] Sheets and column names
// ---------------------------------------------------------------------------

std::string ExcelSheet::Get(int32_t row, int32_t column) const {
    auto it = m_cells.find({row, column});
    return it == m_cells.end() ? std::string() : it->second.text;
}

void ExcelSheet::Set(int32_t row, int32_t column, std::string text) {
    if (text.empty()) {
        m_cells.erase({row, column});
        return;
    }
    m_cells[{row, column}] = Cell{std::move(text), Kind::Text};
}

int32_t ExcelTool::ColumnIndex(std::string_view cellRef) {
    int32_t column = 0;
    size_t i = 0;
    for (; i < cellRef.size() && cellRef[i] >= 'A' && cellRef[i] <= 'Z' && i < 4; ++i) {
        column = column * 26 + (cellRef[i] - 'A' + 1);
    }
    return i == 0 ? -1 : column - 1;
}

std::string ExcelTool::ColumnName(int32_t column) {
    std::string out;
    for (int32_t n = column + 1; n > 0; n = (n - 1) / 26) {
        out.insert(out.begin(), static_cast<char>('A' + (n - 1) % 26));
    }
    return out;
}

// ---------------------------------------------------------------------------
// [SECTION] Reading and writing workbooks
// ---------------------------------------------------------------------------

void ExcelTool::Read(const std::string& path, const std::function<void(const std::string&)>& callback,
                     const Caps& caps) {
    Workbook book;
    book.path = path;
    book.caps = caps;
    book.Load();
    for (const SheetRef& ref : book.sheets) {
        pugi::xml_document doc;
        Parse(doc, ReadPart(book.archive, path, ref.part, caps), path, ref.part);
        std::map<int32_t, std::map<int32_t, std::string>> rows;
        book.ForEachCell(doc, [&](int32_t row, int32_t column, const pugi::xml_node& c) {
            if (row >= kFirstRowIndex) {
                rows[row][column] = book.CellText(c);
            }
        });
        for (const auto& [row, cells] : rows) {
            auto first = cells.find(0);
            if (first == cells.end() || first->second.empty() || !callback) {
                continue;
            }
            std::string line;
            const int32_t last = cells.rbegin()->first;
            for (int32_t col = 0; col <= last; ++col) {
                if (col > 0) {
                    line += kJoin;
                }
                if (auto it = cells.find(col); it != cells.end()) {
                    line += it->second;
                }
            }
            callback(line);
        }
    }
}

void ExcelTool::Write(const std::string& path, const std::string& name,
                      const std::function<void(ExcelSheet&)>& callback, const Caps& caps) {
    WriteWith(path, name, callback, caps, false);
}

void ExcelTool::mWrite(const std::string& path, const std::string& name,
                       const std::function<void(ExcelSheet&)>& callback, const Caps& caps) {
    WriteWith(path, name, callback, caps, true);
}
