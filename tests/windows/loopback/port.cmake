# The loopback port of the downloader's Wine test build, shared by the
# Windows build (which compiles it in) and the test (whose server listens).
set(ORRERIX_LOOPBACK_PORT 47813)
