/*
 * Appends problems to the caller's list: the document finds line and column, and the object's path
 * is built from the file's top objects.
 */
#include "platform/data/FileReport.h"

namespace platform {

void FileReport::add(const std::string& pointer, const SceneObject* object, std::string field,
                     std::string message) {
    problems_.push_back(document_.problem(pointer, where(object), std::move(field), std::move(message)));
}

std::string FileReport::where(const SceneObject* object) const {
    return object ? absolutePath(*object, tops_) : std::string();
}

} // namespace platform
