# cmake -DSOURCE_DIR=<tree> -P CheckFeatureTable.cmake
#
# Keeps the feature table at the top of docs/ARCHITECTURE.md true: every path
# in backquotes in its rows must exist, so a moved or renamed file cannot
# leave the map a newcomer starts from pointing nowhere.

file(STRINGS "${SOURCE_DIR}/docs/ARCHITECTURE.md" lines ENCODING UTF-8)
set(in_table FALSE)
set(paths "")
foreach(line IN LISTS lines)
  if(line MATCHES "^## Where each feature lives")
    set(in_table TRUE)
  elseif(in_table AND line MATCHES "^## ")
    break()
  elseif(in_table AND line MATCHES "^\\|")
    string(REGEX MATCHALL "`[a-z]+/[^` ]+\\.[a-z]+`" found "${line}")
    list(APPEND paths ${found})
  endif()
endforeach()

list(LENGTH paths count)
if(count EQUAL 0)
  message(FATAL_ERROR "docs/ARCHITECTURE.md has no feature table (\"## Where each feature lives\") with paths")
endif()
set(missing "")
foreach(quoted IN LISTS paths)
  string(REPLACE "`" "" path "${quoted}")
  if(NOT EXISTS "${SOURCE_DIR}/${path}")
    string(APPEND missing "  ${path}\n")
  endif()
endforeach()
if(missing)
  message(FATAL_ERROR "The feature table in docs/ARCHITECTURE.md names files that do not exist:\n${missing}")
endif()
message(STATUS "feature table: ${count} paths exist")
