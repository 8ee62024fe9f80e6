# Fails when an #include under src/ goes against the layers: a file may include headers of its own layer
# and of the layers it builds on, never of one above it, and no two folders may include each other.
#
#   cmake -DSOURCE_DIR=<src> [-DSTAMP=<file touched on success>] -P check-layers.cmake
#
# Every file under SOURCE_DIR belongs to the entry of the table below that names its path most closely; an
# entry is a folder, or a single file that sits apart from its folder's layer (the application's main).

cmake_minimum_required(VERSION 3.25)

# Bottom to top; each layer names the layers it may include, itself first. The view kit sits above the
# models but knows none of them: it draws, and what it draws comes in as plain values.
set(layer_base base)
set(layer_storage storage base)
set(layer_badges badges storage base)
set(layer_models models storage base)
set(layer_kit kit storage base)
set(layer_views views kit models storage base)
set(layer_windows windows views kit models storage base)

set(entries
    core=base
    platform=base
    storage=storage
    finder_sync=badges
    desktop=models
    board=models
    card_detail=models
    time=models
    finder=models
    app=models
    widgets=kit
    app/widgets=windows
    app/main.cpp=windows)
# Besides these, every other <folder>/widgets folder holds views.

# One subsystem's views include another's only where one view sits inside the other: the sessions section
# holds the timer's own button. What two subsystems' views share for their looks belongs in the kit.
set(nested_views
    card_detail/widgets=time/widgets)

if(NOT SOURCE_DIR)
    message(FATAL_ERROR "check-layers: SOURCE_DIR is not set")
endif()
cmake_path(ABSOLUTE_PATH SOURCE_DIR NORMALIZE OUTPUT_VARIABLE root)
string(REGEX REPLACE "/$" "" root "${root}")

# The entry (unit) and layer of a path relative to the root; unit is empty for a path in no entry.
function(classify path out_unit out_layer)
    set(best "")
    set(best_layer "")
    if(path MATCHES "^([^/]+/widgets)/")
        set(best "${CMAKE_MATCH_1}")
        set(best_layer views)
    endif()
    foreach(entry IN LISTS entries)
        string(REPLACE "=" ";" pair "${entry}")
        list(GET pair 0 prefix)
        list(GET pair 1 layer)
        string(LENGTH "${prefix}" length)
        string(LENGTH "${best}" best_length)
        if((path STREQUAL prefix OR path MATCHES "^${prefix}/") AND NOT length LESS best_length)
            set(best "${prefix}")
            set(best_layer "${layer}")
        endif()
    endforeach()
    set(${out_unit} "${best}" PARENT_SCOPE)
    set(${out_layer} "${best_layer}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE files RELATIVE "${root}" "${root}/*.h" "${root}/*.cpp")
list(SORT files)
set(problems "")
set(edges "")
foreach(file IN LISTS files)
    classify("${file}" unit layer)
    if(unit STREQUAL "")
        string(APPEND problems "src/${file}: error: the file is in no layer; add its folder to scripts/check-layers.cmake\n")
        continue()
    endif()
    get_filename_component(folder "${root}/${file}" DIRECTORY)
    # One list element per line: the characters that CMake's lists treat specially never occur in an
    # include's name, so they go first.
    file(READ "${root}/${file}" content)
    string(REGEX REPLACE "[][;\\]" "" content "${content}")
    string(REPLACE "\n" ";" all_lines "${content}")
    set(number 0)
    foreach(line IN LISTS all_lines)
        math(EXPR number "${number} + 1")
        if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*([<\"])([^>\"]+)[>\"]")
            continue()
        endif()
        set(kind "${CMAKE_MATCH_1}")
        set(name "${CMAKE_MATCH_2}")
        # Where the compiler finds it: beside the including file first for a quoted name, then under the root.
        set(target "")
        if(kind STREQUAL "\"" AND EXISTS "${folder}/${name}")
            set(target "${folder}/${name}")
        elseif(EXISTS "${root}/${name}")
            set(target "${root}/${name}")
        endif()
        if(target STREQUAL "")
            continue()
        endif()
        cmake_path(NORMAL_PATH target)
        cmake_path(IS_PREFIX root "${target}" NORMALIZE inside)
        if(NOT inside)
            continue()
        endif()
        file(RELATIVE_PATH included "${root}" "${target}")
        classify("${included}" included_unit included_layer)
        if(included_unit STREQUAL "" OR included_unit STREQUAL unit)
            continue()
        endif()
        if(NOT included_layer IN_LIST layer_${layer})
            string(APPEND problems "src/${file}:${number}: error: includes \"${name}\": ${unit} (${layer}) "
                "may not include ${included_unit} (${included_layer}), a layer above or beside it\n")
            continue()
        endif()
        if(layer STREQUAL "views" AND included_layer STREQUAL "views"
           AND NOT "${unit}=${included_unit}" IN_LIST nested_views)
            string(APPEND problems "src/${file}:${number}: error: includes \"${name}\": the views of ${unit} "
                "may not include those of ${included_unit}; what both use belongs in widgets/\n")
            continue()
        endif()
        set(edge "${unit}+${included_unit}")
        if(NOT edge IN_LIST edges)
            list(APPEND edges "${edge}")
            set("where_${edge}" "src/${file}:${number} includes \"${name}\"")
        endif()
    endforeach()
endforeach()

# Folders that include each other, directly or round a longer chain.
set(units "")
foreach(edge IN LISTS edges)
    string(REPLACE "+" ";" pair "${edge}")
    list(GET pair 0 from)
    list(GET pair 1 to)
    list(APPEND units "${from}")
    list(APPEND "next_${from}" "${to}")
endforeach()
list(REMOVE_DUPLICATES units)
set(reported "")
foreach(start IN LISTS units)
    # Breadth first from start, remembering how each unit was reached, until start is reached again.
    set(queue ${next_${start}})
    foreach(unit IN LISTS queue)
        set("came_${start}_${unit}" "${start}")
    endforeach()
    set(seen ${queue})
    set(closed FALSE)
    while(queue AND NOT closed)
        list(POP_FRONT queue unit)
        if(unit STREQUAL start)
            set(closed TRUE)
            break()
        endif()
        foreach(next IN LISTS next_${unit})
            if(NOT next IN_LIST seen)
                list(APPEND seen "${next}")
                list(APPEND queue "${next}")
                set("came_${start}_${next}" "${unit}")
            endif()
        endforeach()
    endwhile()
    if(NOT closed)
        continue()
    endif()
    # The chain back from start to itself.
    set(chain "${start}")
    set(unit "${start}")
    set(cycle_members "")
    while(TRUE)
        set(previous "${came_${start}_${unit}}")
        list(PREPEND chain "${previous}")
        list(APPEND cycle_members "${previous}")
        if(previous STREQUAL start)
            break()
        endif()
        set(unit "${previous}")
    endwhile()
    list(SORT cycle_members)
    string(JOIN "," key ${cycle_members})
    if(key IN_LIST reported)
        continue()
    endif()
    list(APPEND reported "${key}")
    string(JOIN " -> " shown ${chain})
    string(APPEND problems "error: folders include each other: ${shown}\n")
    list(LENGTH chain length)
    math(EXPR last "${length} - 2")
    foreach(index RANGE 0 ${last})
        math(EXPR following "${index} + 1")
        list(GET chain ${index} from)
        list(GET chain ${following} to)
        string(APPEND problems "    ${where_${from}+${to}}\n")
    endforeach()
endforeach()

if(NOT problems STREQUAL "")
    # Unformatted, so that each line keeps its file and line number at its start.
    message(NOTICE "${problems}")
    message(FATAL_ERROR "Includes go against the layers (bottom to top: core and platform; storage; the models, "
        "the desktop services and the badge process; the view kit; the subsystems' views; the windows of app/widgets "
        "and app/main.cpp). The table is in scripts/check-layers.cmake.")
endif()
if(STAMP)
    file(TOUCH "${STAMP}")
endif()
