# Precompiled Qt headers. Parsing Qt's headers is most of what compiling one of our files costs,
# so each large library precompiles the Qt modules it uses once, and the tests share two
# (tests/CMakeLists.txt). With OMBRIX_PCH=OFF every file is compiled on its own includes: that
# is how a file that forgot one shows up.
option(OMBRIX_PCH "Precompile the Qt headers" ON)

set(OMBRIX_PCH_CORE <QtCore> <QtNetwork>)
set(OMBRIX_PCH_QUICK ${OMBRIX_PCH_CORE} <QtGui> <QtQml> <QtQuick>)

# ombrix_precompile(<target> <headers…>)
function(ombrix_precompile target)
    if(OMBRIX_PCH)
        target_precompile_headers(${target} PRIVATE ${ARGN})
    endif()
endfunction()
