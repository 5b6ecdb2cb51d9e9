# cmake -DREADME=<file> -DOUTPUTS=<golden files> -P readme_shows_output.cmake
# The README shows kelo-query's output as the golden files hold it, so that it does
# not go stale when the output changes.
file(READ "${README}" readme)
foreach(golden IN LISTS OUTPUTS)
    file(READ "${golden}" output)
    string(FIND "${readme}" "${output}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "${README} does not show the output of ${golden}")
    endif()
endforeach()
