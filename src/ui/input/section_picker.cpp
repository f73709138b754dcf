// The section-definition dialog's rules: incoming row, picker rows, species, boxes and OK.
#include "ui/input/section_picker.h"

#include <cmath>
#include <string_view>

#include "core/sections/steel_tables.h"
#include "core/sections/timber_tables.h"
#include "platform/error.h"
#include "platform/numtext.h"
#include "platform/utility.h"
#include "platform/zentil.h"

namespace korvel::ui {

namespace {

// Turns a comma-joined section row into what the dialog shows, and the dialog's entries back into
// such a row. IncomingSectionFields splits the row, IncomingSectionType reads its type, and
// IncomingRowKey builds a text key that the steel and timber readers compare with their own rows
// to preselect one. StartBoxTexts fills the edit boxes; on OK, OkSectionFields gathers the boxes
// and the picked row, and SectionFieldsText joins the result. Keys match as plain text, so both
// sides must pass their dimensions through the same normalisation first. IncomingRowKey and
// StartBoxTexts also change the fields passed to them.
std::string Trim(const std::string& text) { return zentil::TrimBlanks(text); }

// The value of a text; a number too large for a double reads as the largest
// double of its sign.
double Value(const std::string& text)
{
    try {
        return numtext::Val(text);
    } catch (const KorvelError&) {
        // Trimmed first, since a leading blank would hide the minus sign.
        const std::string t = Trim(text);
        return !t.empty() && t.front() == '-' ? -1e308 : 1e308;
    }
}

std::string General(const std::string& text) { return core::NormalisedItem(text); }

// Joins the dimensions as they stand: "BOX" with 200, 100 and 9 gives "BOX-200x100x9". No rounding
// takes place, so "9" and "9.0" would be different keys.
std::string Key(const char* kind, const std::vector<std::string>& dims)
{
    std::string key = std::string(kind) + "-";
    for (std::size_t i = 0; i < dims.size(); ++i) key += (i > 0 ? "x" : "") + dims[i];
    return key;
}

// The steel family a picker lists, whose rows it takes as the loader does.
const core::SteelFamily& FamilyOf(const SteelPicker& picker)
{
    for (const core::SteelFamily& f : core::SteelFamilies)
        if (std::string_view(f.Code) == picker.kind) return f;
    return core::SteelFamilies[0];
}

std::size_t Utf8Length(const std::string& text)
{
    std::size_t n = 0;
    // Counts characters, not bytes: UTF-8 continuation bytes have the form 10xxxxxx and are
    // skipped, so a three-byte kana counts as one.
    for (unsigned char c : text) n += (c & 0xC0) != 0x80;
    return n;
}

}  // namespace

SectionFieldTexts IncomingSectionFields(const std::string& text)
{
    SectionFieldTexts fields;
    std::string rest = Trim(text);
    // An empty field in the middle keeps its place: "3,,200" leaves field 2 empty and puts 200
    // into field 3.
    for (int k = 1; k <= 11 && !rest.empty(); ++k) {
        const std::size_t comma = rest.find(',');
        if (comma == std::string::npos) {
            fields[static_cast<std::size_t>(k)] = Trim(rest);
            break;
        }
        fields[static_cast<std::size_t>(k)] = Trim(rest.substr(0, comma));
        rest = Trim(rest.substr(comma + 1));
    }
    // Runs after the split so that P fields the text never reached are normalised too.
    for (int k = 3; k <= 6; ++k) fields[static_cast<std::size_t>(k)] = General(fields[static_cast<std::size_t>(k)]);
    return fields;
}

int IncomingSectionType(const SectionFieldTexts& fields)
{
    // 12.5 rounds to 12 and is accepted; 13, or a value beyond the 32-bit range, gives 0.
    const auto type = numtext::TryRoundInt32(Value(fields[2]));
    return type && *type >= 0 && *type <= 12 ? *type : 0;
}

std::string IncomingRowKey(SectionFieldTexts& f, int type)
{
    switch (type) {
    case 2:
    case 5: return Key("H", {f[3], f[4], f[5], f[6]});
    case 3:
    case 6:
        // The exchange stays in the caller's fields, so later steps see the larger side as P1. A
        // section of 100x200x9 gets the key "BOX-200x100x9".
        if (Value(f[4]) > Value(f[3])) zentil::Swap(f[3], f[4]);
        return Key("BOX", {f[3], f[4], f[5]});
    case 4: return Key("PIPE", {f[3], f[4]});
    case 7:
    case 8: return Key("木", {f[3], f[4]});
    case 9:
    case 10: return Key("MIZO", {f[3], f[4], f[5], f[6]});
    case 11:
    case 12: return Key("YAMA", {f[3], f[4], f[5], f[6]});
    // An empty key equals no table row, because built keys contain at least the kind and "-"; the
    // pickers then select row 1.
    default: return {};
    }
}

int PickerElementOfType(int type)
{
    switch (type) {
    case 2:
    case 5: return 0;
    case 3:
    case 6: return 1;
    case 4: return 2;
    case 7:
    case 8: return 4;
    case 9:
    // The numbers do not follow the type order: types 9 and 10 use element 3, while timber types 7
    // and 8 use element 4.
    case 10: return 3;
    case 11:
    case 12: return 5;
    default: return -1;
    }
}

PickerTable ReadSteelPicker(const SteelPicker& picker, const std::vector<std::string>& lines, const std::string& key)
{
    PickerTable table;
    table.headings = {"番号", "鋼材断面サイズ", "断面積(cm2)", "Ｉｘ(cm4)", "Ｉｙ(cm4)"};
    table.widthTemplates = {" 番号 ", " BOX-500x500x10.5x10x20      ", " 断面積(cm2) ", " Ｉｘ(cm4) ", " Ｉｙ(cm4) "};
    table.alignments = {7, 1, 7, 7, 7};
    int selected = 0;
    const core::TableRowRules rules = core::SteelTableRules(FamilyOf(picker));
    for (const auto& record : core::ReadTableRecordsWithLines(lines, picker.items, rules).Records) {
        std::vector<std::string> items;
        for (const auto& item : record) items.push_back(General(item));
        std::string name = std::string("  ") + picker.kind + "-";
        std::vector<std::string> dims;
        for (int d = 0; d < picker.dimensions; ++d) {
            if (d > 0) name += "x";
            // The mask shapes only the displayed name. The key is built from the unmasked items,
            // so a thickness shown with a decimal still matches the incoming "9".
            name += FormatNumberText(Value(items[static_cast<std::size_t>(d)]), picker.masks[static_cast<std::size_t>(d)]);
            dims.push_back(items[static_cast<std::size_t>(d)]);
        }
        // Item numbers in SteelPicker count from 1. For BOX, areaItem 4 reads items[3], and Ix and
        // Iy come from items[4] and items[5].
        const auto item = [&items](int number) { return Value(items[static_cast<std::size_t>(number - 1)]); };
        const int r = static_cast<int>(table.rows.size()) + 1;
        table.rows.push_back({numtext::ShortForm(r), name, FormatNumberText(item(picker.areaItem), "#####0.000"),
                              FormatNumberText(item(picker.areaItem + 1), "#####0.00"),
                              FormatNumberText(item(picker.areaItem + 2), "#####0.00")});
        // No stop at the first match: with duplicate sizes the last one wins, unlike in the timber
        // picker.
        if (Key(picker.kind, dims) == key) selected = r;
    }
    // Keeps row 1 present, so the selected index below refers to an existing row even for an empty
    // table.
    if (table.rows.empty()) table.rows.push_back(std::vector<std::string>(5));
    table.selected = selected == 0 ? 1 : selected;
    return table;
}

PickerTable ReadTimberPicker(const std::vector<std::string>& lines, const std::string& sectionName,
                             const std::string& key)
{
    PickerTable table;
    table.headings = {"番号", "断面名称", "断面ｻｲｽﾞ(mm)", "断面積(10^3mm2)", "Ix(10^6mm4)", "Iy(10^6mm4)"};
    table.widthTemplates = {"番号", "12345678901234567890", " 断面ｻｲｽﾞ(mm)", " 断面積(10^3mm2)", " Ix(10^6mm4)",
                            " Iy(10^6mm4)"};
    table.alignments = {7, 1, 4, 7, 7, 7};
    const std::string wanted = Trim(sectionName);
    int selected = 0;
    // The sections the analysis and the timber design load from the same
    // file: a row without a name is passed over (it ends nothing), and a row
    // whose values the section table cannot keep is not offered.
    for (const auto& record : core::ReadTableRecordsWithLines(lines, 14, core::TimberSectionRules()).Records) {
        // Skipped before the row number is taken, so displayed numbers stay consecutive and need
        // not equal the record's position in the file.
        if (!core::TimberSectionRowFits(record)) continue;
        const std::string name = Trim(record[0]);
        const std::string t = General(record[5]);
        const std::string b = General(record[6]);
        // Area in 10^3 mm², cut to two decimals, not rounded; the 0.0001 keeps a product that
        // lands just under a whole number from losing a step. For 105x105: 11.025, then 1102.5,
        // floor 1102, giving 11.02.
        const double area = std::floor(Value(t) * Value(b) / 1000 * 100 + 0.0001) / 100;
        const int r = static_cast<int>(table.rows.size()) + 1;
        table.rows.push_back({numtext::ShortForm(r), name, t + "x" + b, FormatNumberText(area, "#####0.000"),
                              FormatNumberText(Value(General(record[7])), "#####0.00"),
                              FormatNumberText(Value(General(record[8])), "#####0.00")});
        // The grid shows names without their blanks: they are compared so.
        if (selected == 0 && (wanted.empty() ? "木-" + t + "x" + b == key : zentil::NoSpc(name) == zentil::NoSpc(wanted)))
            selected = r;
    }
    if (table.rows.empty()) table.rows.push_back(std::vector<std::string>(6));
    table.selected = selected == 0 ? 1 : selected;
    return table;
}

SpeciesList ReadSpeciesList(const std::vector<std::string>& lines, const std::string& speciesName)
{
    SpeciesList list;
    // The blank entry stands for no species. names and itemData grow together, so one index serves
    // both.
    list.names.emplace_back();
    list.itemData.push_back(0);
    const std::string wanted = Trim(speciesName);
    // The grades as the timber design loads them: a row without a name is
    // passed over.
    for (const auto& record : core::ReadTableRecordsWithLines(lines, 7, core::TimberGradeRules()).Records) {
        const std::string name = Trim(record[0]);
        list.names.push_back(name);
        // An E that does not fit 32 bits is stored as 0.
        list.itemData.push_back(numtext::TryRoundInt32(Value(General(record[6]))).value_or(0));
        if (list.selected == 0 && !wanted.empty() && zentil::NoSpc(name) == zentil::NoSpc(wanted))
            list.selected = static_cast<int>(list.names.size()) - 1;
    }
    return list;
}

std::string RightAligned10(const std::string& text)
{
    const std::size_t length = Utf8Length(text);
    // The length test comes first because 10 - length is unsigned and would wrap for longer texts.
    return length >= 10 ? text : std::string(10 - length, ' ') + text;
}

std::string SpeciesEText(std::int32_t itemData, std::int16_t inputUnits, double unitFactor)
{
    // unitFactor is a double, so the division keeps its fraction: 9000 with a factor of 9.80665
    // gives about 91.77.
    const double e = inputUnits == 0 ? itemData / (10 * unitFactor) : static_cast<double>(itemData);
    return numtext::ShortForm(e);
}

DialogBoxTexts StartBoxTexts(SectionFieldTexts& f, int type)
{
    DialogBoxTexts boxes;
    // A section number of zero, or one that reads as zero, leaves the box empty.
    boxes.text1[0] = Value(f[1]) != 0 ? RightAligned10(f[1]) : std::string();
    // Stored in the caller's fields as well as shown; a blank φ reads as 0 and is replaced too.
    if (Value(f[7]) <= 0) f[7] = "1.0";
    boxes.text1[1] = RightAligned10(f[7]);
    boxes.text1[2] = Value(f[8]) > 0 ? RightAligned10(f[8]) : std::string();
    boxes.text1[3] = Value(f[9]) > 0 ? RightAligned10(f[9]) : std::string();
    if (type == 0) {
        // Type 0 has no box for field 5, so field 6 goes into the third box; OkSectionFields maps
        // it back the same way. Types from 2 on leave text2 and text3 empty, as their dimensions
        // come from the picker.
        boxes.text2 = {RightAligned10(f[3]), RightAligned10(f[4]), RightAligned10(f[6])};
    } else if (type == 1) {
        boxes.text3 = {RightAligned10(f[3]), RightAligned10(f[4]), RightAligned10(f[5]), RightAligned10(f[6])};
    }
    return boxes;
}

std::vector<std::string> ShapeDimensions(const std::string& name, int n)
{
    const std::size_t dash = name.find('-');
    // The added "x" closes the last dimension like the others, so one search handles them all.
    // "H-400x200x8.0x13.0" with n = 4 gives 400, 200, 8.0 and 13.0; with n = 3 the last is
    // dropped.
    std::string rest = (dash == std::string::npos ? name : name.substr(dash + 1)) + "x";
    std::vector<std::string> dims;
    for (int k = 0; k < n; ++k) {
        const std::size_t x = rest.find('x');
        if (x == std::string::npos) {
            dims.emplace_back();
            continue;
        }
        dims.push_back(Trim(rest.substr(0, x)));
        rest = rest.substr(x + 1);
    }
    return dims;
}

SectionFieldTexts OkSectionFields(const DialogEntries& e)
{
    SectionFieldTexts f;
    f[1] = Trim(e.boxes.text1[0]);
    f[7] = Trim(e.boxes.text1[1]);
    f[8] = Trim(e.boxes.text1[2]);
    f[9] = Trim(e.boxes.text1[3]);
    f[2] = numtext::ShortForm(e.type);
    const auto take = [&f](const std::vector<std::string>& dims) {
        // Dimension k goes to field 3 + k, so at most four may be passed before the timber name in
        // field 10 comes near; the calls below pass two to four.
        for (std::size_t k = 0; k < dims.size(); ++k) f[3 + k] = dims[k];
    };
    switch (e.type) {
    case 0:
        f[3] = Trim(e.boxes.text2[0]);
        f[4] = Trim(e.boxes.text2[1]);
        f[6] = Trim(e.boxes.text2[2]);
        break;
    case 1:
        for (std::size_t k = 0; k < 4; ++k) f[3 + k] = Trim(e.boxes.text3[k]);
        break;
    case 3:
    case 6:
        take(ShapeDimensions(e.pickedName, 3));
        // A box has one thickness, which fills both P3 and P4: 200x100x9.0 gives 9.0 in each.
        f[6] = f[5];
        break;
    case 4: take(ShapeDimensions(e.pickedName, 2)); break;
    case 7:
    case 8:
        f[10] = Trim(e.pickedName);
        // The dimensions come from the size column, since a timber section's name need not contain
        // them.
        take(ShapeDimensions(e.sizeText, 2));
        f[5] = "1";
        f[11] = e.species;
        if (e.incomingTimber) {
            // What the user typed into the card stays: its κ, and its As while
            // the section is the one it was typed for.
            const SectionFieldTexts& in = *e.incomingTimber;
            // A blank, zero or negative incoming κ leaves the default "1".
            if (Value(in[5]) > 0) f[5] = Trim(in[5]);
            // Names are compared without blanks and sizes as numbers, so "105" and "105.0" agree.
            // If the name or either size differs, field 6 stays empty and the old shear area is
            // not carried to another section.
            if (zentil::NoSpc(in[10]) == zentil::NoSpc(f[10]) && Value(in[3]) == Value(f[3]) && Value(in[4]) == Value(f[4]))
                f[6] = Trim(in[6]);
        }
        break;
    // Reached by types 2, 5 and 9 to 12, whose names hold four dimensions.
    default: take(ShapeDimensions(e.pickedName, 4)); break;
    }
    return f;
}

std::string SectionFieldsText(const SectionFieldTexts& fields)
{
    std::string text;
    // The last field gets a comma too, so empty trailing fields keep their places when the text is
    // split again.
    for (int k = 1; k <= 11; ++k) text += fields[static_cast<std::size_t>(k)] + ",";
    return text;
}

}  // namespace korvel::ui
