/*
 * Builds the SQL text that gives a PostgreSQL database the functions, operators and aggregates the
 * program's statements use in the manner of Access and SQLite, such as iif(), nz(), total() and
 * group_concat(). Nothing here talks to a server: serverFunctionsScript() only returns one text of
 * many statements, with the names from rewrittenLedgerTables() and the number
 * kServerFunctionsVersion filled in. The script can run again over a set that already has it:
 * functions are replaced, and a domain, operator or aggregate that exists is passed over. Its last
 * statement records the version, so the block before it still reads the old one.
 */
#include "core/db/server_functions.h"

namespace kav {

// Names the tables on which the script sets fillfactor=80, so that inserts leave about a fifth of
// each page free. PostgreSQL writes an updated row as a new version, and one that fits on the same
// page can spare the index work when no indexed column changed. A name added here reaches only
// sets whose recorded version is below 4. For sets already at 4 or later, the threshold in the
// script has to rise too, and kServerFunctionsVersion must be no lower than the new threshold, or
// the block would run each time.
const QStringList& rewrittenLedgerTables()
{
    // Built on the first call and shared by later ones; should several threads come first
    // together, C++ lets one build it while the others wait. The names have to be in lower case.
    // The script looks a table up with to_regclass('public.' || t), which folds an unquoted name
    // to lower case, but alters it through %I, which quotes a name with capitals and so keeps
    // them. A name such as Qmv_x would be looked up as qmv_x and then altered as "Qmv_x", which is
    // another table to the server.
    static const QStringList tables { QStringLiteral("qmv_goodslist"), QStringLiteral("qmv_xjyh"),
        QStringLiteral("qmv_ysyfk"), QStringLiteral("qmv_fpdjb") };
    // The reference stays good until the program ends, because the list is static. A caller can
    // loop over it or keep it without a copy.
    return tables;
}

// The connection puts public before pg_catalog on its search path, so that
// round(), left(), right() and now() below are the program's and not the
// server's own (which round halves to even, or return a time stamp).
QString serverFunctionsScript()
{
    // Order matters: by default the server checks an SQL function's body when creating it, so
    // val() stands before cdbl(), kav_date() before year() and kav_concat() before group_concat().
    // Bodies write pg_catalog.left or pg_catalog.round in full, because with public first the
    // plain name could find the very function being defined. The roundings differ on halves.
    // roundto() adds 0.000000001 first, so 2.5 gives 3 but -2.5 becomes -2.499999999 and gives -2;
    // round() goes away from zero, to 3 and -3; clng() of a double goes to the even number, 2 and
    // -2.
    static const char* const script = R"SQL(
create extension if not exists citext;

do $$ begin
  create domain yesno as bigint;
exception when duplicate_object then null;
end $$;

-- The exact decimal a double stands for is its shortest text. Rounded to
-- fewer than 8 places, it is first the numeric(28,8) amount it stands for.
create or replace function roundto(x float8, d int default 0) returns float8
language sql immutable parallel safe as $$
  select case when x is null then null
              when x = 'NaN'::float8 or abs(x) >= 9007199254740992 then x
              when d < 8 then pg_catalog.round(pg_catalog.round(x::text::numeric, 8) + 0.000000001, greatest(d, 0))::float8
              else pg_catalog.round(x::text::numeric + 0.000000001, least(d, 15))::float8 end
$$;

-- A computed product or quotient, rounded as it stands (no 8-decimal amount first).
create or replace function roundcomputed(x float8, d int) returns float8
language sql immutable parallel safe as $$
  select case when x is null then null
              when x = 'NaN'::float8 or abs(x) >= 9007199254740992 then x
              else pg_catalog.round(x::text::numeric + 0.000000001, least(greatest(d, 0), 15))::float8 end
$$;

create or replace function round(x float8, d int) returns float8
language sql immutable parallel safe as $$
  select case when x is null then null
              when x = 'NaN'::float8 or abs(x) >= 9007199254740992 then x
              else pg_catalog.round(x::text::numeric, least(greatest(d, 0), 15))::float8 end
$$;

create or replace function round(x float8) returns float8
language sql immutable parallel safe as $$ select public.round(x, 0) $$;

create or replace function numeric8(x float8) returns float8
language sql immutable parallel safe as $$ select public.round(x, 8) $$;

create or replace function len(s text) returns bigint
language sql immutable parallel safe as $$ select pg_catalog.length(s)::bigint $$;

create or replace function "left"(s text, n int) returns text
language sql immutable parallel safe as $$ select pg_catalog.left(s, greatest(n, 0)) $$;

create or replace function "right"(s text, n int) returns text
language sql immutable parallel safe as $$ select pg_catalog.right(s, greatest(n, 0)) $$;

create or replace function mid(s text, st bigint) returns text
language sql immutable parallel safe as $$ select pg_catalog.substr(s, greatest(st, 1)::int) $$;

create or replace function mid(s text, st bigint, n bigint) returns text
language sql immutable parallel safe as $$ select pg_catalog.substr(s, greatest(st, 1)::int, greatest(n, 0)::int) $$;

create or replace function isnumeric(s text) returns bigint
language sql immutable parallel safe as $$
  select case when s is not null and pg_catalog.btrim(s) ~ '^[-+]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][-+]?[0-9]+)?$'
              then 1 else 0 end::bigint
$$;

create or replace function isnumeric(x float8) returns bigint
language sql immutable parallel safe as $$ select case when x is null then 0 else 1 end::bigint $$;

create or replace function val(s text) returns float8
language sql immutable parallel safe as $$
  select coalesce(pg_catalog.substring(s, '^\s*([-+]?[0-9]+\.?[0-9]*([eE][-+]?[0-9]+)?|[-+]?\.[0-9]+([eE][-+]?[0-9]+)?)')::float8, 0)
$$;

create or replace function val(x float8) returns float8
language sql immutable parallel safe as $$ select coalesce(x, 0) $$;

create or replace function nz(x float8) returns float8
language sql immutable parallel safe as $$ select coalesce(x, 0) $$;

create or replace function nz(x anycompatible, y anycompatible) returns anycompatible
language sql immutable parallel safe as $$ select coalesce(x, y) $$;

create or replace function cstr(x float8) returns text
language sql immutable parallel safe as $$ select pg_catalog.trim_scale(x::text::numeric)::text $$;

create or replace function cstr(s text) returns text
language sql immutable parallel safe as $$ select s $$;

create or replace function cdbl(s text) returns float8
language sql immutable parallel safe as $$ select case when s is null then null else public.val(s) end $$;

create or replace function cdbl(x float8) returns float8
language sql immutable parallel safe as $$ select x $$;

create or replace function ccur(s text) returns float8
language sql immutable parallel safe as $$ select public.cdbl(s) $$;

create or replace function ccur(x float8) returns float8
language sql immutable parallel safe as $$ select x $$;

-- Access rounds halves to even when converting to an integer type.
create or replace function clng(x float8) returns bigint
language sql immutable parallel safe as $$ select pg_catalog.round(x)::bigint $$;

create or replace function clng(s text) returns bigint
language sql immutable parallel safe as $$ select case when s is null then null else pg_catalog.round(public.val(s))::bigint end $$;

create or replace function cint(x float8) returns bigint
language sql immutable parallel safe as $$ select public.clng(x) $$;

create or replace function cint(s text) returns bigint
language sql immutable parallel safe as $$ select public.clng(s) $$;

create or replace function fix(x float8) returns bigint
language sql immutable parallel safe as $$ select pg_catalog.trunc(x)::bigint $$;

create or replace function ucase(s text) returns text
language sql immutable parallel safe as $$ select pg_catalog.upper(s) $$;

create or replace function lcase(s text) returns text
language sql immutable parallel safe as $$ select pg_catalog.lower(s) $$;

-- The date at the start of a text written yyyy-MM-dd or yyyy/MM/dd; null when there is none.
create or replace function kav_date(s text) returns date
language plpgsql immutable parallel safe as $$
declare t text := pg_catalog.left(pg_catalog.btrim(coalesce(s, '')), 10);
begin
  if t !~ '^[0-9]{4}[-/][0-9]{2}[-/][0-9]{2}$' then
    return null;
  end if;
  return pg_catalog.make_date(pg_catalog.substr(t, 1, 4)::int, pg_catalog.substr(t, 6, 2)::int,
                              pg_catalog.substr(t, 9, 2)::int);
exception when others then
  return null;
end $$;

create or replace function year(s text) returns bigint
language sql immutable parallel safe as $$ select pg_catalog.date_part('year', public.kav_date(s))::bigint $$;

create or replace function month(s text) returns bigint
language sql immutable parallel safe as $$ select pg_catalog.date_part('month', public.kav_date(s))::bigint $$;

create or replace function day(s text) returns bigint
language sql immutable parallel safe as $$ select pg_catalog.date_part('day', public.kav_date(s))::bigint $$;

create or replace function now() returns text
language sql stable as $$ select pg_catalog.to_char(pg_catalog.clock_timestamp()::timestamp, 'YYYY-MM-DD HH24:MI:SS') $$;

-- Access InStr(start, text, find): the 1-based position at or after start, 0 when absent.
create or replace function instr(st bigint, s text, f text) returns bigint
language sql immutable parallel safe as $$
  select case when s is null or f is null then null
              else (select case when p = 0 then 0 else p + greatest(st, 1) - 1 end
                    from (select pg_catalog.strpos(pg_catalog.lower(pg_catalog.substr(s, greatest(st, 1)::int)),
                                                   pg_catalog.lower(f)) as p) q) end::bigint
$$;

create or replace function instr(s text, f text) returns bigint
language sql immutable parallel safe as $$ select pg_catalog.strpos(s, f)::bigint $$;

-- Access Format() for fixed decimals ("0.00", "0") and date patterns (yyyy, mm, dd, hh, nn, ss).
create or replace function format(v text, pat text) returns text
language plpgsql immutable parallel safe as $$
declare
  m text[];
  d date;
  ts timestamp;
  q text;
begin
  if v is null then
    return null;
  end if;
  m := pg_catalog.regexp_match(pat, '^[#0,]*0(\.(0+))?$');
  if m is not null then
    return pg_catalog.round(public.val(v)::text::numeric, coalesce(pg_catalog.length(m[2]), 0))::text;
  end if;
  begin
    if pg_catalog.btrim(v) ~ '^[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}' then
      ts := pg_catalog.left(pg_catalog.btrim(v), 19)::timestamp;
    end if;
  exception when others then
    ts := null;
  end;
  if ts is null then
    d := public.kav_date(v);
    if d is null then
      return pg_catalog.btrim(v);
    end if;
    ts := d::timestamp;
  end if;
  q := pg_catalog.regexp_replace(pat, 'yyyy', 'YYYY', 'gi');
  q := pg_catalog.regexp_replace(q, 'mm', 'MM', 'gi');
  q := pg_catalog.regexp_replace(q, 'dd', 'DD', 'gi');
  q := pg_catalog.regexp_replace(q, 'hh', 'HH24', 'gi');
  q := pg_catalog.regexp_replace(q, 'nn', 'MI', 'gi');
  q := pg_catalog.regexp_replace(q, 'ss', 'SS', 'gi');
  return pg_catalog.to_char(ts, q);
end $$;

create or replace function format(v float8, pat text) returns text
language sql immutable parallel safe as $$ select public.format(pg_catalog.trim_scale(v::text::numeric)::text, pat) $$;

create or replace function format(v citext, pat text) returns text
language sql immutable parallel safe as $$ select public.format(v::text, pat) $$;

-- Access DateDiff(interval, d1, d2): whole calendar units from d1 to d2.
create or replace function datediff(unit text, a text, b text) returns bigint
language sql immutable parallel safe as $$
  select case when public.kav_date(a) is null or public.kav_date(b) is null then null
              when pg_catalog.lower(pg_catalog.btrim(unit)) = 'm' then
                (pg_catalog.date_part('year', public.kav_date(b)) - pg_catalog.date_part('year', public.kav_date(a))) * 12
                + pg_catalog.date_part('month', public.kav_date(b)) - pg_catalog.date_part('month', public.kav_date(a))
              when pg_catalog.lower(pg_catalog.btrim(unit)) in ('yyyy', 'y') then
                pg_catalog.date_part('year', public.kav_date(b)) - pg_catalog.date_part('year', public.kav_date(a))
              when pg_catalog.lower(pg_catalog.btrim(unit)) in ('ww', 'w') then
                pg_catalog.trunc((public.kav_date(b) - public.kav_date(a)) / 7.0)
              else public.kav_date(b) - public.kav_date(a) end::bigint
$$;

-- Access DateAdd(interval, n, date) for "d", "m" and "yyyy", giving yyyy-MM-dd.
create or replace function dateadd(unit text, n bigint, s text) returns text
language sql immutable parallel safe as $$
  select case when public.kav_date(s) is null then null
              else pg_catalog.to_char(public.kav_date(s) +
                     case when pg_catalog.lower(pg_catalog.btrim(unit)) = 'm' then pg_catalog.make_interval(months => n::int)
                          when pg_catalog.lower(pg_catalog.btrim(unit)) in ('yyyy', 'y') then pg_catalog.make_interval(years => n::int)
                          else pg_catalog.make_interval(days => n::int) end, 'YYYY-MM-DD') end
$$;

create or replace function iif(c boolean, a anycompatible, b anycompatible) returns anycompatible
language sql immutable parallel safe as $$ select case when c then a else b end $$;

create or replace function iif(c bigint, a anycompatible, b anycompatible) returns anycompatible
language sql immutable parallel safe as $$ select case when c <> 0 then a else b end $$;

-- SQLite's total(): the sum as a double, 0 over no rows.
do $$ begin
  create aggregate total(float8) (sfunc = float8pl, stype = float8, initcond = '0');
exception when duplicate_function then null;
end $$;

-- A double as the embedded engine writes it into a text: 15 significant
-- digits, a whole number with ".0" ("100.0", "4.5"). Texts made by || and
-- group_concat() from amounts read the same on both engines.
create or replace function kav_real_text(x float8) returns text
language sql immutable strict parallel safe as $$
  select case when x = pg_catalog.trunc(x) and abs(x) < 1e15 then pg_catalog.trunc(x)::bigint::text || '.0'
              when x = 'NaN'::float8 or abs(x) = 'Infinity'::float8 then x::text
              else pg_catalog.trim_scale(x::numeric)::text end
$$;

create or replace function kav_cat(a float8, b text) returns text
language sql immutable strict parallel safe as $$ select public.kav_real_text(a) operator(pg_catalog.||) b $$;

create or replace function kav_cat(a text, b float8) returns text
language sql immutable strict parallel safe as $$ select a operator(pg_catalog.||) public.kav_real_text(b) $$;

-- Whole numbers keep their own text (without these the operators above
-- would take them, a whole number converting to a double).
create or replace function kav_cat(a bigint, b text) returns text
language sql immutable strict parallel safe as $$ select a::text operator(pg_catalog.||) b $$;

create or replace function kav_cat(a text, b bigint) returns text
language sql immutable strict parallel safe as $$ select a operator(pg_catalog.||) b::text $$;

create or replace function kav_cat(a int, b text) returns text
language sql immutable strict parallel safe as $$ select a::text operator(pg_catalog.||) b $$;

create or replace function kav_cat(a text, b int) returns text
language sql immutable strict parallel safe as $$ select a operator(pg_catalog.||) b::text $$;

create or replace function kav_cat(a numeric, b text) returns text
language sql immutable strict parallel safe as $$ select a::text operator(pg_catalog.||) b $$;

create or replace function kav_cat(a text, b numeric) returns text
language sql immutable strict parallel safe as $$ select a operator(pg_catalog.||) b::text $$;

do $$
declare t text;
begin
  foreach t in array array['float8', 'bigint', 'int', 'numeric'] loop
    begin
      execute pg_catalog.format('create operator || (leftarg = %s, rightarg = text, function = kav_cat)', t);
    exception when duplicate_function or duplicate_object then null;
    end;
    begin
      execute pg_catalog.format('create operator || (leftarg = text, rightarg = %s, function = kav_cat)', t);
    exception when duplicate_function or duplicate_object then null;
    end;
  end loop;
end $$;

-- SQLite's group_concat(): the texts joined by commas, nulls left out.
create or replace function kav_concat(s text, v text) returns text
language sql immutable parallel safe as $$
  select case when v is null then s when s is null then v else s || ',' || v end
$$;

create or replace function kav_concat(s text, v text, sep text) returns text
language sql immutable parallel safe as $$
  select case when v is null then s when s is null then v else s || sep || v end
$$;

do $$ begin
  create aggregate group_concat(text) (sfunc = kav_concat, stype = text);
exception when duplicate_function then null;
end $$;

do $$ begin
  create aggregate group_concat(text, text) (sfunc = kav_concat, stype = text);
exception when duplicate_function then null;
end $$;

create or replace function kav_concat(s text, v float8) returns text
language sql immutable parallel safe as $$ select public.kav_concat(s, public.kav_real_text(v)) $$;

create or replace function kav_concat(s text, v float8, sep text) returns text
language sql immutable parallel safe as $$ select public.kav_concat(s, public.kav_real_text(v), sep) $$;

create or replace function kav_concat(s text, v bigint) returns text
language sql immutable parallel safe as $$ select public.kav_concat(s, v::text) $$;

create or replace function kav_concat(s text, v bigint, sep text) returns text
language sql immutable parallel safe as $$ select public.kav_concat(s, v::text, sep) $$;

do $$ begin
  create aggregate group_concat(float8) (sfunc = kav_concat, stype = text);
  create aggregate group_concat(float8, text) (sfunc = kav_concat, stype = text);
  create aggregate group_concat(bigint) (sfunc = kav_concat, stype = text);
  create aggregate group_concat(bigint, text) (sfunc = kav_concat, stype = text);
exception when duplicate_function then null;
end $$;

-- Sets made before new sets left room on the pages of the rewritten ledgers
-- get it now: once, when their functions are older than that (a new set's
-- ledgers are made with it). The pages they already have fill as before.
do $$ declare v int := 0; t text; begin
  if to_regprocedure('public.kav_functions_version()') is not null then
    execute 'select public.kav_functions_version()' into v;
  end if;
  if v < 4 then
    foreach t in array array[%LEDGERS%] loop
      if to_regclass('public.' || t) is not null then
        execute pg_catalog.format('alter table public.%I set (fillfactor=80)', t);
      end if;
    end loop;
  end if;
end $$;

create or replace function kav_functions_version() returns int
language sql immutable as $$ select %VERSION% $$;
)SQL";
    // Collects the elements for array[%LEDGERS%]: two tables a and b would give array['a','b']. At
    // least one name is needed, since the server cannot tell the type of a bare array[], and the
    // block would fail on a set whose version is below 4. A name whose table the database does not
    // have does no harm: to_regclass() answers null for it, and the loop goes on to the next name
    // without altering anything.
    QStringList ledgers;
    for (const QString& t : rewrittenLedgerTables())
        ledgers << QLatin1Char('\'') + t + QLatin1Char('\'');
    // A set without kav_functions_version() counts as version 0, so its ledgers are altered, and
    // then the function is made with the number filled in here. That number has to be at least 4,
    // or the next run would alter them again. Running the text over an older set has limits:
    // "create or replace" cannot change a function's result type or rename its parameters; that
    // takes a drop first. The last four group_concat() aggregates share one block, which is undone
    // as a whole when the first exists already, so a further aggregate needs a block of its own.
    return QString::fromUtf8(script)
        .replace(QStringLiteral("%VERSION%"), QString::number(kServerFunctionsVersion))
        .replace(QStringLiteral("%LEDGERS%"), ledgers.join(QLatin1Char(',')));
}

} // namespace kav
