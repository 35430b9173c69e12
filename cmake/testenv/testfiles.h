#pragma once

// Files of the build and source trees that tests run or read. Each test program is given the ones
// it uses by brellix_test_files() (cmake/BrellixTesting.cmake), in a small source file CMake writes
// for it: the tests' own objects then hold no path of this checkout, and a compiler cache serves
// them to any clone. Naming one a program was not given fails at link time.
namespace brellix::testfiles {

extern const char* const testProgramFolder;
extern const char* const appFolder;
extern const char* const cmakeCommand;

// Components and programs built in the tree.
extern const char* const tallyComponent;
extern const char* const noExportsLibrary;
extern const char* const tallowmarkComponent;
extern const char* const pennatrixComponent;
extern const char* const pennatrixDesignerPlugin;
extern const char* const appiconTool;
extern const char* const housedbTool;
extern const char* const regsvrTool;

// Source files and folders.
extern const char* const prepareAppFolderScript;
extern const char* const fuzzFolder;
extern const char* const housedbFixtures;

} // namespace brellix::testfiles
