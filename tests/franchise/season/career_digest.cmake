# Plays a short career with a fixed seed and compares a digest of every table that the career driver wrote with the
# digest recorded beside this script. Work on speed must leave the league's results untouched, byte for byte; a
# change of the rules that moves the tables on purpose records the new digest with -DRECORD=1.
#
# cmake -DSIM=path/to/strandel-sim -DOUT=scratch/folder -DEXPECTED=career_digest.txt [-DRECORD=1] -P career_digest.cmake

foreach(required SIM OUT EXPECTED)
    if(NOT DEFINED ${required})
        message(FATAL_ERROR "career_digest: ${required} is not set")
    endif()
endforeach()

file(STRINGS "${EXPECTED}" settings REGEX "^(seed|years) ")
set(seed 1)
set(years 2)
foreach(setting IN LISTS settings)
    string(REGEX MATCH "^(seed|years) ([0-9]+)$" matched "${setting}")
    if(matched)
        set(${CMAKE_MATCH_1} ${CMAKE_MATCH_2})
    endif()
endforeach()

file(REMOVE_RECURSE "${OUT}")
execute_process(COMMAND "${SIM}" --seed ${seed} --years ${years} --out "${OUT}"
                RESULT_VARIABLE status OUTPUT_VARIABLE simOutput ERROR_VARIABLE simOutput)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "career_digest: ${SIM} --seed ${seed} --years ${years} failed (${status}):\n${simOutput}")
endif()

# One line a file: its path under tables/ and its own digest, in a sorted order, so that a mismatch can be traced
# to the tables that moved.
file(GLOB_RECURSE tables RELATIVE "${OUT}/tables" "${OUT}/tables/*")
if(NOT tables)
    message(FATAL_ERROR "career_digest: the career wrote no tables under ${OUT}/tables")
endif()
list(SORT tables)
set(listing "")
foreach(table IN LISTS tables)
    file(SHA256 "${OUT}/tables/${table}" tableDigest)
    string(APPEND listing "${table} ${tableDigest}\n")
endforeach()
string(SHA256 digest "${listing}")
file(WRITE "${OUT}/digests.txt" "${listing}")

list(LENGTH tables tableCount)
if(RECORD)
    file(WRITE "${EXPECTED}" "seed ${seed}\nyears ${years}\nfiles ${tableCount}\ndigest ${digest}\n")
    message(STATUS "career_digest: recorded ${digest} over ${tableCount} files")
    return()
endif()

file(STRINGS "${EXPECTED}" recorded REGEX "^digest ")
string(REGEX REPLACE "^digest " "" recorded "${recorded}")
if(NOT recorded STREQUAL digest)
    message(FATAL_ERROR "career_digest: seed ${seed}, ${years} years: the tables' digest is ${digest}, "
                        "recorded ${recorded}; the digest of each file is in ${OUT}/digests.txt")
endif()
message(STATUS "career_digest: ${tableCount} files as recorded")
