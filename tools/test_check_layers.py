#!/usr/bin/env python3
"""The layer check against small trees: each bad include is named by file and line,
allowed ones pass, tests/ is not read."""
import contextlib
import io
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_layers  # noqa: E402


def run_check(files):
    """Writes {relative path: text} into a fresh tree and runs the check on it."""
    with tempfile.TemporaryDirectory() as root:
        for rel, text in files.items():
            path = os.path.join(root, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as out:
                out.write(text)
        out = io.StringIO()
        with contextlib.redirect_stdout(out), contextlib.redirect_stderr(io.StringIO()):
            code = check_layers.main(["check_layers.py", root])
        return code, out.getvalue()


class LayerCheck(unittest.TestCase):
    def test_includes_against_the_order_fail_with_file_and_line(self):
        cases = [
            # (file, included header)
            ("platform/ui/view.h", "foundation/settings/inifile.h"),
            ("foundation/text.cpp", "editor/ui/scintillactrl.h"),
            ("editor/functionlist.cpp", "langtools/scriptengine.h"),
            ("editor/functionlist.cpp", "shell/ui/mainframe.h"),
            ("langtools/jsdebugger.cpp", "designer/ui/ceditview.h"),
            ("designer/ui/ceditview.cpp", "langtools/scriptengine.h"),
            ("designer/ui/ceditview.cpp", "shell/ui/mainframe.h"),
            ("langtools/ui/x.cpp", "shell/shell_ids.h"),
            ("browser/main.cpp", "editor/ui/scintillactrl.h"),
            ("shell/ui/mainframe.cpp", "browser/favorites.h"),
            ("runner/main.cpp", "shell/shell_ids.h"),
        ]
        for rel, header in cases:
            with self.subTest(file=rel, header=header):
                text = '#pragma once\n#include "%s/own.h"\n#include "%s"\n' % (rel.split("/")[0], header)
                code, out = run_check({rel: text})
                self.assertEqual(code, 1, out)
                self.assertIn('%s:3: includes "%s"' % (rel, header), out)
                self.assertEqual(len(out.splitlines()), 1, out)

    def test_includes_along_the_order_pass(self):
        files = {
            "platform/ui/view.h": '#include "platform/afxres.h"\n#include <QWidget>\n',
            "foundation/settings/inifile.cpp": '#include "platform/ui/view.h"\n',
            "editor/ui/view.cpp": '#include "foundation/settings/inifile.h"\n#include "platform/ui/view.h"\n',
            "langtools/jsdebugger.cpp": '#include "editor/ui/view.h"\n',
            "designer/ui/ceditview.cpp": '#include "editor/ui/view.h"\n#include "foundation/x.h"\n',
            "shell/ui/mainframe.cpp": '#include "langtools/a.h"\n#include "designer/b.h"\n#include "editor/c.h"\n',
            "browser/main.cpp": '#include "foundation/settings/inifile.h"\n#include "platform/x.h"\n',
            "runner/main.cpp": "#include <spawn.h>\n#include \"local.h\"\n",
            # tests may reach any folder
            "tests/editor/functionlist_test.cpp": '#include "shell/ui/mainframe.h"\n',
        }
        self.assertEqual(run_check(files), (0, ""))

    def test_every_way_of_writing_an_include_is_read(self):
        files = {
            "editor/a.cpp": '  #  include "shell/x.h"\n',
            "editor/b.h": "#include <designer/y.h>\n",
            "editor/deep/down/c.cpp": "\n\n\n\n#include \"langtools/z.h\" // why not\n",
        }
        code, out = run_check(files)
        self.assertEqual(code, 1)
        self.assertEqual(
            out.splitlines(),
            [
                'editor/a.cpp:1: includes "shell/x.h": editor/ may not include shell/',
                'editor/b.h:1: includes "designer/y.h": editor/ may not include designer/',
                'editor/deep/down/c.cpp:5: includes "langtools/z.h": editor/ may not include langtools/',
            ],
        )

    def test_links_against_the_order_fail_with_file_and_line(self):
        files = {
            "designer/CMakeLists.txt": (
                "quarn_folder(designer\n"
                "  CORE_DEPS quarn_editor_core\n"
                "  UI_DEPS quarn_editor quarn_langtools\n"
                "  LATE_UI langtools_view shell_bits   # file names, not libraries\n"
                "  LATE_DEPS Qt6::WebEngineWidgets)\n"
            ),
            "editor/CMakeLists.txt": (
                "quarn_folder(editor CORE_DEPS quarn_foundation_core)\n"
                "# target_link_libraries(quarn_editor PUBLIC quarn_shell) in a comment is not read\n"
                "target_link_libraries(quarn_editor\n  PUBLIC quarn_designer_late)\n"
            ),
            "browser/CMakeLists.txt": "quarn_folder(browser UI_DEPS quarn_platform quarn_pavilo_resources)\n",
        }
        code, out = run_check(files)
        self.assertEqual(code, 1)
        self.assertEqual(
            out.splitlines(),
            [
                'designer/CMakeLists.txt:3: links "quarn_langtools": designer/ may not link langtools/',
                'editor/CMakeLists.txt:4: links "quarn_designer_late": editor/ may not link designer/',
            ],
        )

    def test_links_along_the_order_pass(self):
        files = {
            "shell/CMakeLists.txt": (
                "quarn_folder(shell\n  CORE_DEPS quarn_editor_core quarn_langtools_core\n"
                "  UI_DEPS quarn_editor quarn_langtools quarn_designer)\n"
                "target_link_libraries(quarn_shell_late PUBLIC quarn_designer_late quarn_shell)\n"
            ),
            "runner/CMakeLists.txt": "add_executable(Tamble main.cpp)\n",
        }
        self.assertEqual(run_check(files), (0, ""))

    def test_a_tree_without_code_folders_is_an_error_not_a_pass(self):
        self.assertEqual(run_check({"elsewhere/a.cpp": "\n"})[0], 2)


if __name__ == "__main__":
    unittest.main()
