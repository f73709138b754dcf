/*
 * Builds the error raised when Table2::At or Item gets an index out of range; Item passes 0 as the
 * second index.
 */
#include "design/common/design_tables.h"

#include "platform/error.h"
#include "platform/numtext.h"

namespace korvel::design {

void ThrowSubscript(std::size_t r, std::size_t c) {
    throw KorvelError("インデックスが有効範囲にありません (" + numtext::FormatPattern("#", static_cast<long long>(r)) + ", " +
                          numtext::FormatPattern("#", static_cast<long long>(c)) + ")",
                      9);
}

}  // namespace korvel::design
