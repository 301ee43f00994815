# Run by "cmake --install" before anything is installed: writes install_folders.txt beside
# install_manifest.txt, the folders that this install is about to make (and those that an earlier
# install under the same prefix made and that are still there), deepest first, so that an
# uninstall can remove those that it leaves empty and no other. Like the manifest, it names them
# as on the installed system, without DESTDIR.
# Expects KIMALLUS_FOLDERS (the folders that files go into, relative to the prefix) and
# KIMALLUS_LIST (the file to write).
set(kimallus_made)
if(EXISTS "${KIMALLUS_LIST}")
    file(STRINGS "${KIMALLUS_LIST}" kimallus_earlier)
    foreach(folder IN LISTS kimallus_earlier)
        string(FIND "${folder}" "${CMAKE_INSTALL_PREFIX}" at)
        if(at EQUAL 0 AND IS_DIRECTORY "$ENV{DESTDIR}${folder}")
            list(APPEND kimallus_made "${folder}")
        endif()
    endforeach()
endif()
foreach(folder IN LISTS KIMALLUS_FOLDERS)
    set(path "${CMAKE_INSTALL_PREFIX}/${folder}")
    while(NOT IS_DIRECTORY "$ENV{DESTDIR}${path}")
        list(APPEND kimallus_made "${path}")
        get_filename_component(parent "${path}" DIRECTORY)
        if(parent STREQUAL path)
            break()
        endif()
        set(path "${parent}")
    endwhile()
endforeach()
list(REMOVE_DUPLICATES kimallus_made)
# A folder sorts after every folder that holds it.
list(SORT kimallus_made ORDER DESCENDING)
list(JOIN kimallus_made "\n" kimallus_text)
if(kimallus_made)
    string(APPEND kimallus_text "\n")
endif()
file(WRITE "${KIMALLUS_LIST}" "${kimallus_text}")
