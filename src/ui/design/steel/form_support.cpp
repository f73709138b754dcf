/*
 * Converts layout measures from twips to pixels, creates Qt controls that belong to the parent
 * passed in, and judges what was typed into the steel dialogs. The placing functions take the
 * resolution from the widget itself, horizontal and vertical apart. The text functions turn a
 * KorvelError from the number parser into a plain result, and RefusedByRunChecks turns one into a
 * message for the user.
 */
#include "ui/design/steel/form_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <cmath>

#include <limits>

#include "design/steel/member_check.h"
#include "design/steel/member_rows.h"
#include "design/steel/steel_records.h"
#include "platform/error.h"
#include "platform/numtext.h"
#include "platform/zentil.h"

namespace korvel::steel::forms {

QFont DialogFont() {
    QFont font(QStringLiteral("IPAPGothic"));
    font.setPointSizeF(9);
    return font;
}

// Rounds to the nearest pixel: at 96 dpi, 375 twips are 375 * 96 / 1440 = 25 pixels.
int TwipsToPixels(int twips, double dpi) { return static_cast<int>(std::lround(twips * dpi / 1440.0)); }

void PlaceTwips(QWidget* control, int left, int top, int width, int height) {
    const double dx = control->logicalDpiX();
    const double dy = control->logicalDpiY();
    control->setGeometry(TwipsToPixels(left, dx), TwipsToPixels(top, dy), TwipsToPixels(width, dx),
                         TwipsToPixels(height, dy));
}

void SetClientTwips(QWidget* window, int width, int height) {
    window->setFixedSize(TwipsToPixels(width, window->logicalDpiX()), TwipsToPixels(height, window->logicalDpiY()));
}

QLabel* NewLabel(const char* caption, QWidget* parent) { return new QLabel(QString::fromUtf8(caption), parent); }

QLineEdit* NewBox(QWidget* parent, const QString& name, const char* text) {
    auto* box = new QLineEdit(QString::fromUtf8(text), parent);
    box->setObjectName(name);
    return box;
}

QComboBox* NewList(QWidget* parent, const char* name, bool editable) {
    auto* list = new QComboBox(parent);
    list->setObjectName(QString::fromUtf8(name));
    list->setEditable(editable);
    if (editable) list->setInsertPolicy(QComboBox::NoInsert);
    return list;
}

QCheckBox* NewCheck(const char* caption, QWidget* parent, const char* name) {
    auto* check = new QCheckBox(QString::fromUtf8(caption), parent);
    check->setObjectName(QString::fromUtf8(name));
    return check;
}

int LeadingInteger(const std::string& text) {
    try {
        // A value that does not fit 16 bits comes back without a value and becomes 0, the same
        // answer as for text that Val refuses by throwing.
        return numtext::TryRoundInt16(numtext::Val(text)).value_or(0);
    } catch (const KorvelError&) {
        return 0;
    }
}

bool IsNumberText(const std::string& text) {
    // The form is tested first, then Val is run just to see whether it throws; its value is
    // dropped.
    if (!numtext::IsCompleteNumber(zentil::TrimBlanks(text))) return false;
    try {
        numtext::Val(text);
        return true;
    } catch (const KorvelError&) {
        return false;
    }
}

bool RefusedByRunChecks(const SteelDesign& design, const std::vector<std::string>& buf, int memberIndex,
                        const std::string& caption)
{
    // Members count from 1, so index 0 and anything above the count is let through unchecked.
    if (memberIndex < 1 || memberIndex > SteelMemberCount(design.SteelMembers)) return false;
    // The row is read onto a copy, so neither the buffer's values nor the substitute length below
    // reach the design.
    SteelMemberRec probe = design.SteelMembers[static_cast<std::size_t>(memberIndex)];
    std::optional<MemberDataError> error;
    try {
        MemberBufferToRow(buf, probe);
        // The length is the model's, not the dialog's to mend.
        if (!(probe.ZL > 0)) probe.ZL = std::numeric_limits<double>::max();
        error = MemberRowInputError(design.SteelCond, probe);
    } catch (const KorvelError& e) {
        // An error thrown while reading the row counts as a broken rule too; its empty detail
        // keeps a second line out of the message.
        error = MemberDataError{e.what(), ""};
    }
    if (!error) return false;
    zentil::WarningMessage(caption, error->detail.empty() ? error->message : error->message + "\n" + error->detail);
    return true;
}

}  // namespace korvel::steel::forms
