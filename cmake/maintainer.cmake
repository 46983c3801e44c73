# The Debian package's maintainer: the Maintainer field and the signature of the changelog's
# entries. Whoever builds a package for others sets it to their own name and address,
#   cmake -B build -DVELMO_MAINTAINER="Name <address>"
# The default is a placeholder at a reserved domain (.invalid is never delegated, RFC 2606), so
# it can reach nobody by mistake; lintian accepts its form.
set(VELMO_DEFAULT_MAINTAINER "VELMORANTIX developers <developers@velmorantix.invalid>")
set(VELMO_MAINTAINER "${VELMO_DEFAULT_MAINTAINER}" CACHE STRING
    "The Debian package's maintainer, as \"Name <address>\"")
if(NOT VELMO_MAINTAINER MATCHES "^[^<>@\"]*[^<>@\" ] <[^<>@ ]+@[^<>@ ]+\\.[^<>@ .]+>$")
  message(FATAL_ERROR "VELMO_MAINTAINER is '${VELMO_MAINTAINER}', not \"Name <address>\" with "
                      "an address at a domain, e.g. \"Jane Doe <jane@example.org>\"")
endif()
if(VELMO_MAINTAINER STREQUAL VELMO_DEFAULT_MAINTAINER)
  message(STATUS "Debian package maintainer: the placeholder ${VELMO_MAINTAINER}; a package "
                 "for others sets -DVELMO_MAINTAINER=\"Name <address>\"")
endif()
