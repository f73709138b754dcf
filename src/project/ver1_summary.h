// The browser's summary of a first-version model: the information and detail
// texts and the thumbnail's nodes and elements. Nothing is written into the
// model's folder.
#pragma once

#include <string>

#include "project/model_summary.h"
#include "project/ver1_model.h"

namespace korvel::project {

struct Ver1Summary {
    std::string Info;
    std::string Detail;
    ThumbnailData Thumbnail;  // nodes (restraint "000") and elements only
    std::string ModelPath;    // folder & name, the conversion's source
    ver1::Ver1Model Model;
};

// The summary of the model `name` in `folder` (ending with "/"), `heading`
// on the first line. The date is that of the node file, else of ft077. A
// damaged file raises KorvelError naming it.
Ver1Summary ReadVer1Summary(const std::string& folder, const std::string& heading, const std::string& name);

}  // namespace korvel::project
