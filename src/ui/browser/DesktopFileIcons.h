#pragma once

class QFileSystemModel;

namespace velkar {

// Gives the model the desktop's file and folder icons: the icon theme's where there is one, the
// widget style's own otherwise. A file system model alone asks only the icon theme and shows no
// icon at all on a desktop without one.
void UseDesktopFileIcons(QFileSystemModel& model);

}  // namespace velkar
