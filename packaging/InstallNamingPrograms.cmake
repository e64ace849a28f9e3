# Part of the install script (install(SCRIPT)): the desktop entry and the thumbnailer name the
# installed programs by their full path, and that path is known only when installing. Both
# `cmake --install BUILD --prefix P` and the Debian package's staging install (DESTDIR, prefix
# /usr) set CMAKE_INSTALL_PREFIX then, and it may differ from the prefix the build was configured
# with.

# Installs the built file into destination (below the prefix, or absolute) with every
# @VELKAR_BINDIR@ in it replaced by the installed programs' folder. A macro, not a function:
# file(INSTALL) records the file in the install manifest of the calling scope.
macro(velkar_install_naming_programs built destination bindir)
    if(IS_ABSOLUTE "${bindir}")
        set(_velkar_bindir "${bindir}")
    else()
        set(_velkar_bindir "${CMAKE_INSTALL_PREFIX}/${bindir}")
    endif()
    if(IS_ABSOLUTE "${destination}")
        set(_velkar_destination "${destination}")
    else()
        set(_velkar_destination "${CMAKE_INSTALL_PREFIX}/${destination}")
    endif()
    file(INSTALL "${built}" DESTINATION "${_velkar_destination}")
    get_filename_component(_velkar_name "${built}" NAME)
    set(_velkar_installed "$ENV{DESTDIR}${_velkar_destination}/${_velkar_name}")
    file(READ "${_velkar_installed}" _velkar_text)
    string(REPLACE "@VELKAR_BINDIR@" "${_velkar_bindir}" _velkar_text "${_velkar_text}")
    file(WRITE "${_velkar_installed}" "${_velkar_text}")
endmacro()
