/*
 * Registers every window class with the forms runtime. The please-wait window comes first. The
 * main, data and details folders each register their own forms, and every other window is added
 * one class at a time.
 */
#include "program/program.h"

#include "count_window/frm_kosu.h"
#include "data_window/frm_data.h"
#include "details_window/frm_jkn.h"
#include "forms/form.h"
#include "main_window/frm_main.h"
#include "shared_windows/frm_wait.h"
#include "sum_tools/frm_sdata.h"
#include "sum_tools/frm_search.h"
#include "sum_window/frm_sosu.h"
#include "tool_windows/frm_dmh.h"
#include "tool_windows/frm_est.h"
#include "tool_windows/frm_memo.h"

namespace kz::program {

void registerAllWindows() {
  // Each window folder adds its forms here as it is built.
  forms::registerForm<shared_windows::frmWait>();
  main_window::registerForms();
  data_window::registerForms();
  forms::registerForm<sum_window::frmSosu>();
  forms::registerForm<count_window::frmKosu>();
  details_window::registerForms();
  forms::registerForm<tool_windows::frmEst>();
  forms::registerForm<tool_windows::frmDmh>();
  forms::registerForm<tool_windows::frmMemo>();
  forms::registerForm<sum_tools::frmSdata>();
  forms::registerForm<sum_tools::frmSearch>();
}

}  // namespace kz::program
