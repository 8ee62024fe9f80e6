# Runs at install time, after the executables are in place: writes the desktop entries, the badge service's autostart
# entry and the file-manager actions so that they name the executables where they were installed, under the prefix
# given to `cmake --install`. Expects PLENKO_DATA_SOURCE, PLENKO_STAGING (a folder of the build), PLENKO_BINDIR and
# PLENKO_DATADIR (relative to the prefix or absolute).

# One argument of an Exec key: quoted, with the quoting's, the field codes' and the value's own escapes.
function(plenko_exec_argument path out)
    foreach(code RANGE 1 31)
        string(ASCII ${code} control)
        string(FIND "${path}" "${control}" at)
        if(NOT at EQUAL -1)
            message(FATAL_ERROR "The path ${path} cannot be written into a desktop entry.")
        endif()
    endforeach()
    set(quoted "${path}")
    string(REPLACE "\\" "\\\\" quoted "${quoted}")
    string(REPLACE "\"" "\\\"" quoted "${quoted}")
    string(REPLACE "`" "\\`" quoted "${quoted}")
    string(REPLACE "$" "\\$" quoted "${quoted}")
    string(REPLACE "%" "%%" quoted "${quoted}")
    set(quoted "\"${quoted}\"")
    string(REPLACE "\\" "\\\\" quoted "${quoted}")
    set(${out} "${quoted}" PARENT_SCOPE)
endfunction()

# One word for sh: in single quotes, a quote inside written as '\''.
function(plenko_shell_word text out)
    string(REPLACE "'" "'\\''" quoted "${text}")
    set(${out} "'${quoted}'" PARENT_SCOPE)
endfunction()

function(plenko_under_prefix directory out)
    if(IS_ABSOLUTE "${directory}")
        set(${out} "${directory}" PARENT_SCOPE)
    else()
        set(${out} "${CMAKE_INSTALL_PREFIX}/${directory}" PARENT_SCOPE)
    endif()
endfunction()

# Fills the template into the build folder, then installs it from there, so that DESTDIR and the install manifest
# are honoured as for every other file.
function(plenko_install_template template destination name permissions)
    set(staged "${PLENKO_STAGING}/${name}")
    configure_file("${PLENKO_DATA_SOURCE}/${template}" "${staged}" @ONLY)
    file(INSTALL DESTINATION "${destination}" TYPE FILE FILES "${staged}" PERMISSIONS ${permissions})
endfunction()

plenko_under_prefix("${PLENKO_BINDIR}" bindir)
plenko_under_prefix("${PLENKO_DATADIR}" datadir)
plenko_exec_argument("${bindir}/plenko" PLENKO_EXEC)
plenko_exec_argument("${bindir}/plenko-finder-sync" PLENKO_FINDER_SYNC_EXEC)
plenko_shell_word("${bindir}/plenko" PLENKO_EXEC_SH)

set(readable OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
set(runnable OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

plenko_install_template(io.fennimark.Plenko.desktop.in "${datadir}/applications" io.fennimark.Plenko.desktop
    "${readable}")
# Dolphin reads service menus here, and only takes one outside the system folders when it may be run.
plenko_install_template(plenko-add-to-board.desktop.in "${datadir}/kio/servicemenus" plenko-add-to-board.desktop
    "${runnable}")
# GNOME Files reads scripts only from the user's own data folder: in effect for an install into ~/.local.
plenko_install_template(add-to-plenko-board.sh.in "${datadir}/nautilus/scripts" "Add to Plenko Board" "${runnable}")
# Nemo reads actions from every data folder. Its Exec is quoted as a desktop entry's, except that it has no way
# to write a per cent sign, which it would take for the start of a code.
string(FIND "${bindir}" "%" percent)
if(percent EQUAL -1)
    plenko_install_template(plenko-add-to-board.nemo_action.in "${datadir}/nemo/actions"
        plenko-add-to-board.nemo_action "${readable}")
else()
    message(WARNING "No Nemo action: its command line cannot name ${bindir}, which holds a per cent sign.")
endif()

# The session reads autostart entries from /etc/xdg, and a user's from their configuration folder: an install into
# /usr writes the first, an install into ~/.local the second, and any other prefix its own etc/xdg, which a session
# reads only when XDG_CONFIG_DIRS names it.
set(home "$ENV{HOME}")
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
    set(autostart "/etc/xdg/autostart")
elseif(home AND CMAKE_INSTALL_PREFIX STREQUAL "${home}/.local")
    set(config "$ENV{XDG_CONFIG_HOME}")
    if(NOT IS_ABSOLUTE "${config}")
        set(config "${home}/.config")
    endif()
    set(autostart "${config}/autostart")
else()
    set(autostart "${CMAKE_INSTALL_PREFIX}/etc/xdg/autostart")
endif()
if(EXISTS "$ENV{DESTDIR}${autostart}/plenko-finder-sync.desktop" AND autostart MATCHES "^${home}/")
    # The user's own entry may say they switched the badge service off; that choice stays.
    message(STATUS "Kept: ${autostart}/plenko-finder-sync.desktop")
else()
    plenko_install_template(plenko-finder-sync.desktop.in "${autostart}" plenko-finder-sync.desktop "${readable}")
endif()
