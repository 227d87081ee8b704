# Fails the build when a file is larger than its place in the package format allows; the file is
# removed so that the next build does not take it as up to date.
file(SIZE "${FILE}" size)
if(size GREATER LIMIT)
    file(REMOVE "${FILE}")
    message(FATAL_ERROR "${FILE} has ${size} bytes, the package format allows ${LIMIT}")
endif()
message(STATUS "${FILE}: ${size} of ${LIMIT} bytes")
